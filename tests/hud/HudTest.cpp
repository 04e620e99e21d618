// The in-level HUD on the real match scene: booster badges, the layout at every supported
// screen shape, the star icon's pulse, its texts in Chinese, and the flow after a win.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

#include "data/Rows.h"
#include "engine/input/Input.h"
#include "engine/platform/AdsSdk.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/BannerSafeArea.h"
#include "hud/GameWindow.h"
#include "match/Booster.h"
#include "engine/settings/Settings.h"
#include "services/LTLocalization.h"
#include "services/PluginManager.h"
#include "services/Utility.h"
#include "support/MatchFixture.h"
#include "ui/ContextManager.h"
#include "ui/ScreenShape.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

namespace {

using engine::GameObject;
using engine::Rect;

// Gives null while no GameWindow exists, so a level must have been started before a test
// dereferences the result.
GameObject* HudChild(const std::string& path) {
  GameWindow* w = GameWindow::Instance();
  return w ? w->gameObject()->FindChild(path) : nullptr;
}

// What an element covers on screen: its own rect and those of its visible parts.
Rect Bounds(GameObject* g) {
  Rect r{};
  bool any = false;
  // Walks the subtree depth first and grows r into the union of the rects it meets. A node without
  // a RectTransform adds nothing itself, but its children are still visited.
  std::function<void(GameObject*)> add = [&](GameObject* n) {
    // An inactive node drops its whole subtree, so hidden markers don't widen the result. If g
    // itself is inactive, the untouched default Rect comes back.
    if (!n->activeSelf()) return;
    if (auto* rt = n->GetComponent<engine::RectTransform>()) {
      Rect s = rt->ScreenRect();
      // The first rect seeds the union. Without this, the default Rect would take part in the min
      // and max and could stretch the result towards the origin.
      if (!any) r = s;
      glm::vec2 lo = glm::min(r.min(), s.min()), hi = glm::max(r.max(), s.max());
      r = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
      any = true;
    }
    for (int i = 0; i < n->ChildCount(); ++i) add(n->GetChild(i));
  };
  add(g);
  return r;
}

// True when at least one axis separates the rects by gap or more. A gap of exactly that size
// counts: with a ending at x = 100, b starting at 104 and gap 4, 104 <= 104 holds. With gap 0,
// rects that share an edge are still apart.
bool Apart(const Rect& a, const Rect& b, float gap) {
  return a.max().x + gap <= b.min().x || b.max().x + gap <= a.min().x || a.max().y + gap <= b.min().y ||
         b.max().y + gap <= a.min().y;
}

// Width of a label's text at the size it is drawn with.
float DrawnWidth(engine::Text* t) {
  // The label may be drawn smaller than its fontSize, so the drawn size is swapped in for the
  // measurement and the saved one put back. Leaving it changed would alter the label for the
  // checks that follow.
  int saved = t->fontSize;
  t->fontSize = t->shownFontSize();
  float w = t->preferredWidth();
  t->fontSize = saved;
  return w;
}

// Used in failure messages. The casts cut off fractions, so a rect that misses a limit by half a
// pixel can print as if it met it.
std::string Describe(const Rect& r) {
  return "[" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
         std::to_string(int(r.height)) + "]";
}

// The ads SDK state and the language outlive a single test, so the fixture resets the SDK on both
// sides of each test and returns the language to English afterwards.
class HudTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    engine::AdsSdk::Reset();
  }
  void TearDown() override {
    VERodo::LTLocalization::ManualSetLanguage("en");
    engine::AdsSdk::Reset();
    MatchTest::TearDown();
  }
  // A missing table row counts as unlock level 0, which leaves the choice of stage to the other
  // operands of the max below.
  int Unlock(int row) { return tables::BoosterRow(row) ? tables::BoosterRow(row)->unlockLevel : 0; }
  // The first stage at which both boosters are open, but at least 4: unlock levels 3 and 7 give 7,
  // while 2 and 3 give 4. Stages count from zero, so the level label shows this value plus one.
  int StageWithBothBoosters() { return std::max({Unlock(0), Unlock(1), 4}); }
};

TEST_F(HudTest, BoosterBadgesShowTheProfilesCountsAndTheTemplateBuildsWithoutWarnings) {
  // The capture has to exist before StartLevel, because the template's warnings are logged while
  // the scene is built.
  engine::log::Capture cap;
  P().SetTipsCount(3);
  P().SetIceCount(0);
  StartLevel(StageWithBothBoosters());
  GameWindow* w = GameWindow::Instance();
  EXPECT_EQ(HudChild("Bottom/BoosterBtn1/Badge/Count")->GetComponent<engine::Text>()->text, "3");
  EXPECT_EQ(w->booster1->count, 3);
  EXPECT_EQ(HudChild("Bottom/BoosterBtn2/Badge/Count")->GetComponent<engine::Text>()->text, "0");
  // No ice left: the "add" marker shows over the badge.
  EXPECT_TRUE(HudChild("Bottom/BoosterBtn2/State")->activeSelf());
  EXPECT_FALSE(HudChild("Bottom/BoosterBtn1/State")->activeSelf());
  EXPECT_EQ(cap.Count("names nothing"), 0);
  P().SetIceCount(5);
  // The new count is handed to the button explicitly. The checks after it cover both the number
  // and the marker, which must go away once the count is above zero.
  w->booster2->RefreshCount(P().IceCount());
  EXPECT_EQ(HudChild("Bottom/BoosterBtn2/Badge/Count")->GetComponent<engine::Text>()->text, "5");
  EXPECT_FALSE(HudChild("Bottom/BoosterBtn2/State")->activeSelf());
}

TEST_F(HudTest, AReferenceThatNamesNothingIsReportedForItsOwnTemplate) {
  namespace fs = std::filesystem;
  fs::path dir = MakeTempDir("hud-templates");
  fs::create_directories(dir / "View");
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before Build reads it.
  std::ofstream(dir / "View" / "Inner.json")
      << R"({"name": "Inner", "components": [{"type": "RectTransform"}, {"type": "BgScaler", "canvasObj": "Nope"}]})";
  engine::Resources::SetRoot(dir);
  engine::Resources::ClearCache();
  engine::log::Capture cap;
  nlohmann::json outer = {{"name", "Outer"}, {"children", {{{"template", "View/Inner"}}}}};
  GameObject* built = engine::TemplateBuilder::Build(outer, nullptr, "Scenes/Outer");
  // The real asset root comes back before the assertions, since a failing ASSERT leaves the test
  // at once and would otherwise leave later tests on the temporary directory. The cache is cleared
  // so nothing loaded from there is reused.
  engine::Resources::SetRoot(SourceDir() / "assets");
  engine::Resources::ClearCache();
  ASSERT_NE(built, nullptr);
  EXPECT_TRUE(cap.Contains("TEMPLATE: View/Inner: reference \"Nope\" on BgScaler names nothing"));
  // The warning must blame the inner template, where the bad reference is written, and not the
  // outer one that pulls it in.
  EXPECT_FALSE(cap.Contains("Scenes/Outer"));
}

// Every supported shape from 9:16 to 9:20, and 3:4: the bars' parts stand whole, apart from
// each other, below the notch strip and above the banner's room.
TEST_F(HudTest, TheBarsStandApartInsideTheSafeAreaAtEverySupportedShape) {
  struct Size {
    int w, h;
  } sizes[] = {{1080, 1920}, {540, 960}, {1080, 2160}, {1080, 2340}, {1080, 2400}, {1536, 2048}};
  for (Size sz : sizes) {
    SCOPED_TRACE(std::to_string(sz.w) + "x" + std::to_string(sz.h));
    // The size is set before the level starts, so each pass builds its HUD for the new shape.
    engine::Screen::SetSize(sz.w, sz.h);
    P().SetTipsCount(3);
    P().SetIceCount(2);
    StartLevel(StageWithBothBoosters(), false);
    Frames(2);
    auto* canvas = GameWindow::Instance()->gameObject()->GetComponent<engine::Canvas>();
    float scale = canvas->scaleFactor();
    float notch = ui::IsBangScreen() ? 100 * scale : 0;
    // Screen y grows upwards, so the banner's room moves the bottom edge and the notch shortens
    // the top. For 1080x2400 with a scale of 1, a notch and 150 reserved pixels, y is 150, the
    // height 2150 and the top edge 2300.
    Rect safe{0, float(BannerSafeArea::ReservedPixels()), float(sz.w), sz.h - notch - BannerSafeArea::ReservedPixels()};
    EXPECT_GE(safe.y, 32.0f);

    auto* level = HudChild("TopBar/Level")->GetComponent<engine::Text>();
    EXPECT_EQ(level->text, "Level " + std::to_string(StageWithBothBoosters() + 1));
    EXPECT_LE(DrawnWidth(level), level->rectTransform()->rect().width + 0.5f) << "the level label is cut";
    level->SetText("Level 888");  // the widest number a level has
    EXPECT_LE(DrawnWidth(level), level->rectTransform()->rect().width + 0.5f) << "a three-digit level is cut";
    // The width checks alone would accept a label shrunk to any size, so the drawn size needs its
    // own lower limit.
    EXPECT_GE(level->shownFontSize(), 30) << "a three-digit level becomes hard to read";

    std::vector<std::vector<std::string>> groups = {
        {"TopBar/PauseBtn", "TopBar/Level", "TopBar/Clock", "TopBar/Stars"},
        {"Bottom/BoosterBtn1", "Bottom/BoosterBtn2", "Bottom/ResetBtn"}};
    for (auto& group : groups) {
      std::vector<Rect> rects;
      for (auto& path : group) {
        GameObject* g = HudChild(path);
        ASSERT_NE(g, nullptr) << path;
        ASSERT_TRUE(g->activeInHierarchy()) << path;
        Rect r = Bounds(g);
        rects.push_back(r);
        EXPECT_TRUE(safe.Contains(r.min()) && safe.Contains(r.max()))
            << path << " " << Describe(r) << " outside the safe area " << Describe(safe);
      }
      // Compares each pair once: six pairs in the top group, three in the bottom one. The gap of 4
      // is in canvas units and is scaled to pixels like the rects.
      for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
          EXPECT_TRUE(Apart(rects[i], rects[j], 4 * scale))
              << group[i] << " " << Describe(rects[i]) << " touches " << group[j] << " " << Describe(rects[j]);
    }
    // The combo row sits under the bar's first row.
    EXPECT_TRUE(Apart(Bounds(HudChild("TopBar/Combo")), Bounds(HudChild("TopBar/Clock")), 0));
    // A dialog over the HUD (the rating prompt after a win) is not cut at the sides either.
    ContextManager::Instance().Push(std::make_shared<RateViewContext>(nullptr));
    Frames(30);
    GameObject* bg = UIManager::Instance().Canvas()->FindChild("RateUsView/bg");
    ASSERT_NE(bg, nullptr);
    Rect dialog = Bounds(bg);
    EXPECT_TRUE(dialog.x >= 0 && dialog.max().x <= sz.w) << "the rating dialog " << Describe(dialog);
    ContextManager::Instance().Pop();
  }
}

TEST_F(HudTest, TheBoosterStripStandsStillWhenTheBannerComesAndGoes) {
  engine::Screen::SetSize(1080, 1920);
  StartLevel(StageWithBothBoosters(), false);
  engine::AdsSdk::SetSdkKey("key");
  engine::AdsSdk::InitializeSdk();
  Frames(2);
  engine::AdsSdk::CreateBanner("banner", engine::BannerPosition::BottomCenter);
  Rect before = Bounds(HudChild("Bottom/BoosterBtn1"));
  engine::AdsSdk::ShowBanner("banner");
  Frames(2);
  // A banner of zero height would let the comparisons below pass without testing anything.
  ASSERT_GT(engine::AdsSdk::BottomBannerHeight(), 0);
  Rect shown = Bounds(HudChild("Bottom/BoosterBtn1"));
  EXPECT_EQ(shown, before);
  EXPECT_GE(Bounds(HudChild("Bottom/ResetBtn")).y, float(engine::AdsSdk::BottomBannerHeight()));
  engine::AdsSdk::HideBanner("banner");
  Frames(2);
  EXPECT_EQ(Bounds(HudChild("Bottom/BoosterBtn1")), before);
  // After the no-ads purchase no banner comes back: its room is given to the field.
  PluginManager::Instance().Init();
  PluginManager::Instance().SetDontShowAds();
  Frames(2);
  EXPECT_EQ(BannerSafeArea::ReservedPixels(), 0);
  // A smaller y is lower on the screen: the strip moves down into the room that is no longer
  // reserved.
  EXPECT_LT(Bounds(HudChild("Bottom/BoosterBtn1")).y, before.y);
  // The purchase lives in the manager and in the stored settings. Both are cleared, or later tests
  // would run with ads switched off.
  PluginManager::ResetForTests();
  engine::Settings::DeleteKey("DONT_SHOW_ADS");
}

TEST_F(HudTest, TheStarIconKeepsItsAspectAndStaysInItsBarWhileStarsArrive) {
  StartLevel(StageWithBothBoosters());
  GameWindow* w = GameWindow::Instance();
  GameObject* icon = w->starIcon.Get();
  // The bar's own rect is taken once, before the stars arrive. Bounds would also count the bar's
  // visible children and could grow along with them.
  Rect bar = HudChild("TopBar/Stars")->GetComponent<engine::RectTransform>()->ScreenRect();
  w->TimeSettlement(12, 30);
  int frames = 0;
  bool grew = false;
  while (frames++ < 150) {
    Frames(1);
    glm::vec3 s = icon->transform().localScale;
    ASSERT_FLOAT_EQ(s.x, s.y) << "frame " << frames;
    // Remembers whether any frame showed the icon enlarged. An icon that never moved would pass
    // both per-frame checks.
    grew = grew || s.x > 1.01f;
    Rect r = icon->GetComponent<engine::RectTransform>()->ScreenRect();
    ASSERT_TRUE(r.y >= bar.y - 0.5f && r.max().y <= bar.max().y + 0.5f && r.x >= bar.x - 0.5f)
        << "frame " << frames << " icon " << Describe(r) << " bar " << Describe(bar);
  }
  EXPECT_TRUE(grew) << "the icon no longer pulses";
  EXPECT_EQ(w->star, 12);
}

// A text with letters on screen must come from the language file: in Chinese it is one of the
// Chinese texts (a number filled in where the text takes one).
bool HasLetters(const std::string& s) {
  // The bytes are read as unsigned because isalpha is undefined for negative values, which UTF-8
  // bytes can become in a signed char.
  for (unsigned char c : s)
    if (std::isalpha(c)) return true;
  return false;
}
bool IsMultiplier(const std::string& s) {
  // Accepts "x2" and "x15" but not a bare "x" or "x2a". Such multipliers contain a letter yet need
  // no translation.
  return s.size() >= 2 && s[0] == 'x' && std::all_of(s.begin() + 1, s.end(), [](unsigned char c) { return std::isdigit(c); });
}
bool IsChineseText(const std::string& s) {
  auto cn = engine::Resources::LoadJson("LTLocalization/CN");
  for (auto& [k, v] : cn->items()) {
    std::string t = v.get<std::string>();
    if (t == s) return true;
    size_t at = t.find("{0}");
    if (at == std::string::npos) continue;
    std::string head = t.substr(0, at), tail = t.substr(at + 3);
    // The strict comparison leaves at least one byte for the number and keeps head and tail from
    // overlapping. For a text "第{0}关", the string "第12关" has 8 bytes, 3 each for head and tail, so
    // mid is "12" and it matches.
    if (s.size() > head.size() + tail.size() && s.compare(0, head.size(), head) == 0 &&
        s.compare(s.size() - tail.size(), tail.size(), tail) == 0) {
      std::string mid = s.substr(head.size(), s.size() - head.size() - tail.size());
      if (std::all_of(mid.begin(), mid.end(), [](unsigned char c) { return std::isdigit(c); })) return true;
    }
  }
  return false;
}
// Returns path and text of each offender, so comparing with an empty list prints what was left
// untranslated. Text without letters passes with no lookup, and inactive subtrees are skipped.
std::vector<std::string> EnglishLeftIn(GameObject* root) {
  std::vector<std::string> bad;
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    if (!g->activeSelf()) return;
    if (auto* t = g->GetComponent<engine::Text>())
      if (HasLetters(t->text) && !IsMultiplier(t->text) && !IsChineseText(t->text)) bad.push_back(g->Path() + ": " + t->text);
    for (int i = 0; i < g->ChildCount(); ++i) walk(g->GetChild(i));
  };
  walk(root);
  return bad;
}

TEST_F(HudTest, UnderChineseTheHudAndItsDialogsShowNoEnglish) {
  VERodo::LTLocalization::ManualSetLanguage("zh_CN");
  // Stage 1 must lie below the second booster's unlock level, or the lock label checked below
  // would not be showing.
  ASSERT_GT(Unlock(1), 1);
  StartLevel(1);  // the boosters are still locked: their labels name the level that opens them
  GameWindow* w = GameWindow::Instance();
  ASSERT_TRUE(HudChild("Bottom/BoosterLock2")->activeSelf());
  EXPECT_EQ(HudChild("TopBar/Level")->GetComponent<engine::Text>()->text, "第2关");
  EXPECT_EQ(w->lock2Txt->text, "第" + std::to_string(Unlock(1) + 1) + "关");
  EXPECT_EQ(HudChild("Bottom/ResetBtn/Label")->GetComponent<engine::Text>()->text, "洗牌");
  EXPECT_EQ(EnglishLeftIn(w->gameObject()), std::vector<std::string>{});
  // With no free resets left the buttons are refreshed and the HUD scanned again, so texts
  // belonging to that state are covered too.
  w->freeResetTimes = 0;
  w->RefreshBtnState();
  Frames(1);
  EXPECT_EQ(EnglishLeftIn(w->gameObject()), std::vector<std::string>{});

  ContextManager::Instance().Push(std::make_shared<RateViewContext>(nullptr));
  ContextManager::Instance().Push(std::make_shared<AdsLoadingViewContext>(nullptr));
  Frames(2);
  GameObject* ui = UIManager::Instance().Canvas();
  ASSERT_NE(ui, nullptr);
  GameObject* rate = ui->FindChild("RateUsView");
  GameObject* loading = ui->FindChild("AdsLoadingView");
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(loading->FindChild("notice")->GetComponent<engine::Text>()->text, "视频加载中...");
  EXPECT_EQ(rate->FindChild("bg/rate/label")->GetComponent<engine::Text>()->text, "提交");
  EXPECT_EQ(EnglishLeftIn(rate), std::vector<std::string>{});
  EXPECT_EQ(EnglishLeftIn(loading), std::vector<std::string>{});
}


}  // namespace
