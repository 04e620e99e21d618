// Language choice, fallbacks and the language file checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Every text a player reads in a template comes from the language files: a label with words
// carries a ZQText whose key the English file holds with that very text and the Chinese file
// translates. Numbers, clocks and multipliers ("x1") need no key; labels the code fills stay
// empty in the template.
TEST_F(Localization, EveryWordOnATemplateHasALanguageKey) {
  auto en = engine::Resources::LoadJson("LTLocalization/EN");
  auto cn = engine::Resources::LoadJson("LTLocalization/CN");
  ASSERT_TRUE(en && cn);
  auto hasWords = [](const std::string& t) {
    if (t.size() >= 2 && t[0] == 'x' &&
        std::all_of(t.begin() + 1, t.end(), [](unsigned char c) { return std::isdigit(c); }))
      return false;
    for (unsigned char c : t)
      if (std::isalpha(c) || c >= 0x80) return true;
    return false;
  };
  std::vector<std::string> bad;
  int keyed = 0;
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& node,
                                                                             const std::string& where) {
    if (!node.is_object()) return;
    std::string here = where + "/" + node.value("name", std::string("?"));
    const nlohmann::json* text = nullptr;
    std::string key;
    if (auto c = node.find("components"); c != node.end() && c->is_array())
      for (auto& comp : *c) {
        std::string type = comp.value("type", "");
        if (type == "Text") text = &comp;
        if (type == "ZQText") key = comp.value("textKey", "");
      }
    if (text) {
      std::string t = text->value("text", "");
      if (!key.empty()) {
        ++keyed;
        if (!en->contains(key)) bad.push_back(here + ": key \"" + key + "\" not in EN");
        else if (!t.empty() && (*en)[key] != t) bad.push_back(here + ": EN[" + key + "] is not \"" + t + "\"");
        if (!cn->contains(key)) bad.push_back(here + ": key \"" + key + "\" not in CN");
      } else if (hasWords(t)) {
        bad.push_back(here + ": \"" + t + "\" has no language key");
      }
    }
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
      for (auto& n : *ch) walk(n, here);
    if (auto roots = node.find("roots"); roots != node.end() && roots->is_array())
      for (auto& n : *roots) walk(n, here);
  };
  namespace fs = std::filesystem;
  fs::path assets = SourceDir() / "assets";
  for (const char* folder : {"View", "Prefab", "Scenes"})
    for (auto& e : fs::recursive_directory_iterator(assets / folder)) {
      if (e.path().extension() != ".json") continue;
      // The gallery's font sample shows both scripts side by side on purpose; players never see it.
      if (e.path().stem() == "SampleDialog") continue;
      std::ifstream in(e.path());
      auto j = nlohmann::json::parse(in, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << e.path();
      walk(j, fs::relative(e.path(), assets).string());
    }
  EXPECT_EQ(bad, std::vector<std::string>{});
  EXPECT_GE(keyed, 8);  // the HUD, rating and ad-wait texts at least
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
