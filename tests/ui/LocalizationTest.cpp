// Language choice, fallbacks and the language file checks.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "services/LTLocalization.h"
#include "services/ZQText.h"
#include "UiFixture.h"

namespace {

using VERodo::LanguageType;
using VERodo::LTLocalization;

class Localization : public UiTest {};

TEST_F(Localization, SystemLanguagesMapToTheirTexts) {
  for (auto [sys, want] : std::vector<std::pair<const char*, LanguageType>>{
           {"ChineseTraditional", LanguageType::CN}, {"ChineseSimplified", LanguageType::CN}, {"zh-TW", LanguageType::CN},
           {"zh_CN", LanguageType::CN}, {"Dutch", LanguageType::EN}, {"nl", LanguageType::EN}, {"fr-CA", LanguageType::FR},
           {"German", LanguageType::GE}, {"th", LanguageType::TA}, {"Turkish", LanguageType::TK}, {"ru", LanguageType::RU},
           {"", LanguageType::EN}})
    EXPECT_EQ(LTLocalization::GetLanguageAB(sys), want) << sys;
}

TEST_F(Localization, TheChosenLanguageIsReadNotThePreviousOne) {
  LTLocalization::ManualSetLanguage("en");
  EXPECT_EQ(LTLocalization::GetText("ok"), "OK");
  LTLocalization::ManualSetLanguage("zh-TW");
  EXPECT_EQ(LTLocalization::GetLanguageType(), LanguageType::CN);
  EXPECT_EQ(LTLocalization::GetText("ok"), "确定");
  EXPECT_EQ(LTLocalization::GetText("1000"), "确定要退出游戏吗？");
  EXPECT_EQ(LTLocalization::GetText("no_such_key"), "[NoDefine]no_such_key");
}

TEST_F(Localization, EveryLanguageFileHasEveryEnglishKey) {
  auto en = engine::Resources::LoadJson("LTLocalization/EN");
  ASSERT_TRUE(en && en->is_object());
  for (int i = 0; i < 10; ++i) {
    std::string name = VERodo::LanguageTypeName(LanguageType(i));
    auto j = engine::Resources::LoadJson("LTLocalization/" + name);
    ASSERT_TRUE(j && j->is_object()) << name;
    for (auto& [k, v] : en->items()) EXPECT_TRUE(j->contains(k)) << name << " lacks " << k;
  }
}

TEST_F(Localization, ZQTextShowsTheTranslatedKey) {
  LTLocalization::ManualSetLanguage("fr");
  auto* g = Box("label", root, {0, 0}, {400, 100});
  auto* t = g->AddComponent<engine::Text>();
  g->AddComponent<VERodo::ZQText>()->textKey = "close";
  Frames(1);
  EXPECT_EQ(t->text, "Fermer");
}

TEST(LocalizationData, BadValuesAndRepeatedKeysAreSkipped) {
  engine::log::Capture cap;
  bool ok = false;
  auto d = VERodo::LTLocalizationData::FromJsonData(R"({"a": "one", "b": 5, "a": "two", "c": "three"})", "test", &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(d.LanguageData, (std::map<std::string, std::string>{{"a", "one"}, {"c", "three"}}));
  EXPECT_TRUE(cap.Contains("repeats the key \"a\""));
  EXPECT_TRUE(cap.Contains("key \"b\" has no text"));
  VERodo::LTLocalizationData::FromJsonData("not json", "test", &ok);
  EXPECT_FALSE(ok);
}

// A private assets folder with a damaged French file and an English file without one key.
class LocalizationFiles : public EngineTest {
 protected:
  void SetUp() override {
    dir = MakeTempDir("locale");
    std::filesystem::create_directories(dir / "LTLocalization");
    std::ofstream(dir / "LTLocalization/EN.json") << R"({"ok": "OK", "only_en": "English"})";
    std::ofstream(dir / "LTLocalization/FR.json") << "{ this is not json";
    std::ofstream(dir / "LTLocalization/RU.json") << R"({"ok": "ОК"})";
    options.assets = dir;
    EngineTest::SetUp();
  }
  std::filesystem::path dir;
};

TEST_F(LocalizationFiles, DamagedFileFallsBackToEnglishAndEnglishFillsGaps) {
  engine::log::Capture cap;
  LTLocalization::ManualSetLanguage("fr");
  EXPECT_EQ(LTLocalization::GetText("ok"), "OK");
  EXPECT_TRUE(cap.Contains("LTLocalization/FR is not a JSON object"));
  LTLocalization::ManualSetLanguage("ru");
  EXPECT_EQ(LTLocalization::GetText("ok"), "ОК");
  EXPECT_EQ(LTLocalization::GetText("only_en"), "English");
  LTLocalization::ManualSetLanguage("it");  // no file: English
  EXPECT_EQ(LTLocalization::GetText("ok"), "OK");
}

TEST_F(LocalizationFiles, NoFileAtAllIsLogged) {
  std::filesystem::remove(dir / "LTLocalization/EN.json");
  engine::Resources::ClearCache();
  engine::log::Capture cap;
  LTLocalization::ManualSetLanguage("it");
  EXPECT_TRUE(cap.Contains("未检测到语言配置文件"));
  EXPECT_EQ(LTLocalization::GetText("ok"), "[NoDefine]ok");
}

}  // namespace

namespace {
// The fonts fontconfig found are remembered in the storage folder; a remembered file that has
// gone is asked for again rather than trusted.
TEST_F(Localization, FontAnswersAreRememberedWhileTheirFilesExist) {
  engine::FontLibrary::CanCreateFont({"sans-serif"});
  auto cacheFile = engine::Storage::Path("cache/fonts.json");
  auto text = engine::Storage::Read(cacheFile);
  ASSERT_TRUE(text) << "no font cache written";
  auto j = nlohmann::json::parse(*text);
  std::string real = j["names"]["sans-serif"][0];
  ASSERT_FALSE(real.empty());
  // A family no machine has, remembered as that real file: the answer comes from the cache.
  j["names"]["Pairfall Test Family"] = nlohmann::json::array({real, 0});
  j["names"]["Pairfall Gone Family"] = nlohmann::json::array({"/no/such/font.ttf", 0});
  ASSERT_TRUE(engine::Storage::WriteAtomic(cacheFile, j.dump()));
  // Another storage folder and back: the cache is read afresh from this one's file.
  auto root = engine::Storage::Root();
  engine::Storage::SetRoot(MakeTempDir("fonts"));
  engine::FontLibrary::CanCreateFont({"sans-serif"});
  engine::Storage::SetRoot(root);
  EXPECT_TRUE(engine::FontLibrary::CanCreateFont({"Pairfall Test Family"}));
  EXPECT_FALSE(engine::FontLibrary::CanCreateFont({"Pairfall Gone Family"}));
}
}  // namespace
