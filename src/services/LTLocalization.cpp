/*
 * Maps the system's language name to one of ten languages, loads that table and serves texts by
 * key. Init and ManualSetLanguage both go through Build, which sets the static language, replaces
 * the single instance and lets ReadData fill its tables. Lookups try the chosen language, then
 * English, then return a marked key. Instance builds on first use, so GetText also works before
 * the boot stage has run.
 */
#include "services/LTLocalization.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"
#include "frame/BootStages.h"

namespace VERodo {

const char* LanguageTypeName(LanguageType t) {
  // The enum value is the index, so this order must match LanguageType; the names are also the
  // file names that ReadData loads.
  static const char* kNames[] = {"EN", "CN", "FR", "GE", "IT", "RU", "SP", "PT", "TA", "TK"};
  int i = int(t);
  return i >= 0 && i < 10 ? kNames[i] : "EN";
}

LTLocalizationData LTLocalizationData::FromJsonData(const std::string& text, const std::string& source, bool* parsed) {
  LTLocalizationData d;
  std::set<std::string> seen;
  std::string pendingKey;
  auto cb = [&](int depth, nlohmann::json::parse_event_t ev, nlohmann::json& value) {
    // Depth 1 means the keys of the outer object, so repeats inside a nested object are not
    // reported. The check has to happen during parsing, because the finished object holds each key
    // once: {"a":"x","a":"y"} keeps "x" here.
    if (depth == 1 && ev == nlohmann::json::parse_event_t::key) {
      std::string k = value.get<std::string>();
      if (!seen.insert(k).second) {
        engine::log::Error("LOCALE: {} repeats the key \"{}\"; the first text is kept", source, k);
        return false;  // drops this member
      }
    }
    return true;
  };
  nlohmann::json j = nlohmann::json::parse(text, cb, false);
  if (j.is_discarded() || !j.is_object()) {
    if (parsed) *parsed = false;
    return d;
  }
  if (parsed) *parsed = true;
  for (auto& [k, v] : j.items()) {
    if (!v.is_string()) {
      engine::log::Error("LOCALE: {} key \"{}\" has no text; skipped", source, k);
      continue;
    }
    d.LanguageData.emplace(k, v.get<std::string>());
  }
  return d;
}

LanguageType LTLocalization::GetLanguageAB(const std::string& sys) {
  // If the font check on this list fails, the texts are English whatever the system language is.
  if (!engine::FontLibrary::CanCreateFont(defaultFontNames)) return LanguageType::EN;
  std::string s;
  for (char c : sys) s += char(std::tolower(static_cast<unsigned char>(c)));
  // "zh-TW" is lowered to "zh-tw" and cut to "zh", which matches CN. Without a separator the code
  // is the whole string, and a name that matches nothing, such as "Dutch" or an empty one, ends as
  // EN.
  std::string code = s.substr(0, s.find_first_of("-_"));
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (s == n || code == n) return true;
    return false;
  };
  if (is({"chinese", "chinesesimplified", "chinesetraditional", "zh"})) return LanguageType::CN;
  if (is({"french", "fr"})) return LanguageType::FR;
  if (is({"german", "de"})) return LanguageType::GE;
  if (is({"italian", "it"})) return LanguageType::IT;
  if (is({"russian", "ru"})) return LanguageType::RU;
  if (is({"spanish", "es"})) return LanguageType::SP;
  if (is({"portuguese", "pt"})) return LanguageType::PT;
  if (is({"thai", "th"})) return LanguageType::TA;
  if (is({"turkish", "tr"})) return LanguageType::TK;
  return LanguageType::EN;
}

namespace {
// The table of one language; falls back to English when the file is missing or not JSON.
bool Load(const std::string& lang, std::map<std::string, std::string>& out) {
  std::string path = "LTLocalization/" + lang;
  auto text = engine::Resources::Resolve(path, {".json", ".txt"}) ? engine::Resources::LoadText(path) : std::nullopt;
  if (!text) return false;
  bool ok = false;
  LTLocalizationData d = LTLocalizationData::FromJsonData(*text, path, &ok);
  if (!ok) {
    engine::log::Error("LOCALE: {} is not a JSON object", path);
    return false;
  }
  // Assigned only on success, so a failed load leaves the caller's table as it was.
  out = std::move(d.LanguageData);
  return true;
}
}  // namespace

void LTLocalization::ReadData() {
  textData.clear();
  defaultTextData.clear();
  std::string name = LanguageTypeName(languageType_);
  if (!Load(name, textData)) {
    if (name != "EN") engine::log::Info("LOCALE: no usable texts for {}; using EN", name);
    if (!Load("EN", textData)) {
      engine::log::Error("未检测到语言配置文件");
      textData.clear();
    }
  }
  // The result is ignored on purpose: without this table, a key missing from textData just shows
  // its marker.
  if (languageType_ != LanguageType::EN) Load("EN", defaultTextData);
}

void LTLocalization::Build(const std::string& sys) {
  auto inst = std::make_unique<LTLocalization>();
  inst->language = sys;
  // The language is chosen before its file is read: otherwise the previous language loads.
  languageType_ = GetLanguageAB(sys);
  // This destroys the previous instance, so a pointer from Instance() must not be kept across a
  // language change.
  mInstance = std::move(inst);
  mInstance->ReadData();
  engine::log::Info("LOCALE: {} -> {} ({} texts)", sys.empty() ? "(none)" : sys, LanguageTypeName(languageType_),
                    mInstance->textData.size());
}

void LTLocalization::Init() { Build(engine::Device::SystemLanguageCode()); }
void LTLocalization::ManualSetLanguage(const std::string& sys) { Build(sys); }

LTLocalization* LTLocalization::Instance() {
  if (!mInstance) Init();
  return mInstance.get();
}

std::string LTLocalization::GetText(const std::string& key) {
  LTLocalization* l = Instance();
  // A key that is present with an empty text counts as found and does not fall through to English.
  if (auto it = l->textData.find(key); it != l->textData.end()) return it->second;
  if (auto it = l->defaultTextData.find(key); it != l->defaultTextData.end()) return it->second;
  return "[NoDefine]" + key;
}

std::string LTLocalization::GetText(const std::string& key, const std::string& arg) {
  // The search resumes behind the inserted text, so an arg that itself contains "{0}" is not
  // expanded again and the loop ends.
  std::string t = GetText(key);
  // Each language places the number where its grammar wants it ("Level {0}", "第{0}关").
  for (size_t at = t.find("{0}"); at != std::string::npos; at = t.find("{0}", at + arg.size())) t.replace(at, 3, arg);
  return t;
}

}  // namespace VERodo

// Init finishes its work before it returns, so the stage hands back an empty routine handle.
PAIRFALL_BOOT_STAGE(BootStage::LTLocalization, "LTLocalization::Init", [](engine::GameObject*) {
  VERodo::LTLocalization::Init();
  return engine::RoutineHandle();
});
