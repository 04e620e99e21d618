#pragma once
// Texts in the device's language. The language file "LTLocalization/<LanguageType name>" is
// one flat JSON object of key -> text; English fills the keys a language lacks, and a key
// nobody has shows as "[NoDefine]" + key.
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VERodo {

enum class LanguageType { EN = 0, CN = 1, FR = 2, GE = 3, IT = 4, RU = 5, SP = 6, PT = 7, TA = 8, TK = 9 };
const char* LanguageTypeName(LanguageType t);

class LTLocalizationData {
 public:
  std::string LanguageType;
  std::map<std::string, std::string> LanguageData;
  // Members whose value is not a string, and second occurrences of a key, are logged and skipped.
  static LTLocalizationData FromJsonData(const std::string& text, const std::string& source, bool* parsed = nullptr);
};

class LTLocalization {
 public:
  static inline const std::vector<std::string> defaultFontNames = {
      "Droid Sans Fallback", "Droid Sans", "Heiti SC", "Helvetica", "华文细黑", "黑体", "宋体", "微软雅黑", "sans-serif"};

  // For the device's language (Device::SystemLanguageCode).
  static void Init();
  static void ManualSetLanguage(const std::string& systemLanguage);
  // "ChineseTraditional", "zh-TW", "zh_Hant", "Dutch", "nl", ... -> the language of the texts.
  static VERodo::LanguageType GetLanguageAB(const std::string& systemLanguage);
  static std::string GetText(const std::string& key);
  // The text with every "{0}" replaced by arg.
  static std::string GetText(const std::string& key, const std::string& arg);
  static VERodo::LanguageType GetLanguageType() { return languageType_; }
  static LTLocalization* Instance();

  std::string language;
  std::map<std::string, std::string> textData;
  std::map<std::string, std::string> defaultTextData;

  void ReadData();

 private:
  static void Build(const std::string& systemLanguage);
  static inline std::unique_ptr<LTLocalization> mInstance;
  static inline VERodo::LanguageType languageType_ = VERodo::LanguageType::EN;
};

}  // namespace VERodo
