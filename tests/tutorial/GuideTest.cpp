// The guide overlay on the real template: the range rule, the stored step, advancing, a step
// that does not advance by itself, SkipAll, the events, world targets, and bad input (stored
// values, broken templates, tags that name nothing). Buttons are pressed as their taps would.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/FieldPhysics.h"
#include "support/EngineTest.h"
#include "tutorial/guide/ZQGuideConfig.h"
#include "tutorial/guide/ZQGuideHelper.h"
#include "ui/ContextManager.h"
#include "ui/CutoutMask.h"
#include "ui/UIManager.h"

using VERodo::ZQGuideConfig;
using VERodo::ZQGuideHelper;
using VERodo::ZQGuideObject;

namespace {

class GuideTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetSize(540, 960);
    ZQGuideHelper::Reset();
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* c = cam->AddComponent<engine::Camera>();
    c->orthographic = true;
    c->orthographicSize = 4;
    cam->transform().localPosition = {0, 10, 0};
    cam->transform().SetLocalEulerAngles({90, 0, 0});
    world = engine::GameObject::Create("Chest");
    world->transform().localPosition = {1, 0, -1};
    auto* ui = engine::GameObject::Create("UI");
    ui->AddComponent<engine::Canvas>();
    ui->AddComponent<engine::RectTransform>()->Stretch();
    for (int i = 0; i < 4; ++i) buttons.push_back(MakeButton(ui, "B" + std::to_string(i), {-150.0f + 100 * i, -200.0f + 120 * i}));
    buttons[1]->gameObject()->SetTag("guide_target");
  }
  void TearDown() override {
    ZQGuideHelper::Reset();
    ContextManager::Instance().Clear();
    engine::Resources::SetRoot(SourceDir() / "assets");
    engine::Resources::ClearCache();
    EngineTest::TearDown();
  }
  static engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, glm::vec2 pos) {
    auto* g = engine::GameObject::Create(name, parent);
    auto* rt = g->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {120, 80};
    rt->anchoredPosition = pos;
    rt->Apply();
    g->AddComponent<engine::Image>()->raycastTarget = true;
    return g->AddComponent<engine::Button>();
  }
  // Four steps: a button, a target and a button found by tag, a button, a world object whose
  // own button ends the step. pausing: the third step does not advance by itself.
  ZQGuideConfig* Steps(bool pausing = false) {
    ZQGuideConfig* c = ZQGuideHelper::Instance().GuideConfig();
    if (!c) return nullptr;
    engine::GameObject* o = c->gameObject();
    c->guideObjectList.assign(4, ZQGuideObject{});
    for (auto& s : c->guideObjectList) {
      s.showObject.Bind(o->FindChild("Hint"));
      s.followObject.Bind(o->FindChild("Pointer"));
    }
    auto& s = c->guideObjectList;
    s[0].targetRectTransform.Bind(buttons[0]->gameObject());
    s[0].nextButton.Set(buttons[0]);
    s[1].targetTag = "guide_target";
    s[1].nextButtonTag = "guide_target";
    s[2].targetRectTransform.Bind(buttons[2]->gameObject());
    s[2].nextButton.Set(buttons[2]);
    s[2].autoMoveToNext = !pausing;
    s[3].targetTransform.Bind(world);
    s[3].size = {150, 90};
    s[3].nextButton.Set(buttons[3]);
    return c;
  }
  ZQGuideHelper& G() { return ZQGuideHelper::Instance(); }
  int Stored() { return engine::Settings::GetInt("guide", -99); }
  void Press(int i) {
    buttons[size_t(i)]->onClick.Invoke();
    Frames(2);
  }
  CutoutMask* Mask() { return G().GuideConfig()->mask.Get(); }
  glm::vec3 HolePos() { return Mask()->target->transform().position(); }
  void WriteOverlay(const nlohmann::json& t) {
    auto root = storage / "assets";
    std::filesystem::create_directories(root / "Prefab");
    std::ofstream(root / "Prefab/guide.json") << t.dump();
    engine::Resources::SetRoot(root);
    engine::Resources::ClearCache();
  }
  engine::GameObject* world = nullptr;
  std::vector<engine::Button*> buttons;
};

TEST_F(GuideTest, StartsOnlyInsideItsRangeAndStoresWhereToResume) {
  ASSERT_TRUE(Steps());
  EXPECT_TRUE(G().IsFirstStart());
  EXPECT_FALSE(G().IsGuideOn());  // made hidden
  G().StartGuide(1, 2);           // step 0 is not in 1..2
  EXPECT_FALSE(G().IsGuideOn());
  EXPECT_FALSE(engine::Settings::HasKey("guide"));
  // The guide shows on the bare screen: open views are popped first.
  auto* root = engine::GameObject::Create("UIRoot");
  root->SetTag("UIRoot");
  root->AddComponent<engine::Canvas>();
  UIManager::Instance().Init();
  ContextManager::Instance().Push(std::make_shared<BaseContext>(UIType("View/SampleDialog")));
  ContextManager::Instance().Push(std::make_shared<BaseContext>(UIType("View/SampleDialog")));
  G().StartGuide(0, 2);
  EXPECT_FALSE(ContextManager::Instance().HaveActiveWindow());
  EXPECT_TRUE(G().IsGuideOn());
  EXPECT_EQ(Stored(), 2);
  Frames(2);
  EXPECT_EQ(G().GuideConfig()->currentGuideIndex, 0);
  EXPECT_EQ(HolePos(), buttons[0]->transform().position());
  // A range reaching the last step stores the guide as finished at once.
  ZQGuideHelper::Reset();
  engine::Settings::DeleteKey("guide");
  Steps();
  G().StartGuide(0, 4);
  EXPECT_EQ(Stored(), INT_MAX);
}

TEST_F(GuideTest, EachButtonAdvancesAWrongIndexIsIgnoredAndOnlyTheGuidesListenerGoes) {
  std::vector<int> started;
  int ended = 0, ownClicks = 0;
  buttons[0]->onClick.AddListener([&] { ++ownClicks; });
  ASSERT_TRUE(Steps());
  G().OnGuideStartEvent = [&](int i, ZQGuideObject&) { started.push_back(i); };
  G().OnGuideEndEvent = [&] { ++ended; };
  G().StartGuide(0, 4);
  Frames(2);
  engine::GameObject* pointer = G().GuideConfig()->gameObject()->FindChild("Pointer");
  EXPECT_TRUE(pointer->activeSelf());
  glm::vec2 mid = buttons[0]->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect().center();
  EXPECT_EQ(glm::vec2(pointer->transform().position()), mid);
  Press(0);
  EXPECT_EQ(ownClicks, 1);
  EXPECT_EQ(G().GuideIndex(), 1);
  EXPECT_EQ(ended, 1);  // once, then cleared
  EXPECT_EQ(HolePos(), buttons[1]->transform().position());  // found by its tag
  Press(0);             // the first step's button again: its own listener stays, the guide's is gone
  EXPECT_EQ(ownClicks, 2);
  EXPECT_EQ(G().GuideIndex(), 1);
  G().MoveToNextGuide(3);  // not the current step
  Frames(2);
  EXPECT_EQ(G().GuideIndex(), 1);
  G().MoveToNextGuide(1);
  Frames(2);
  EXPECT_EQ(G().GuideIndex(), 2);
  Press(2);
  EXPECT_EQ(G().GuideIndex(), 3);
  // A world target: the hole is centred where the object shows on screen, sized as the step says.
  glm::vec2 at = field::WorldToScreen(world->transform().position());
  EXPECT_NEAR(HolePos().x, at.x, 0.01f);
  EXPECT_NEAR(HolePos().y, at.y, 0.01f);
  EXPECT_EQ(Mask()->target->sizeDelta, glm::vec2(150, 90));
  Press(3);
  EXPECT_TRUE(G().IsGuideFinish());
  EXPECT_FALSE(G().IsGuideOn());
  EXPECT_EQ(Stored(), 2147483647);
  EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ended, 1);
  Frames(1);
  EXPECT_EQ(VERodo::FindWithTag("guide", true), nullptr);  // the overlay is gone
}

// A step that does not advance by itself, just before the last: the guide pauses there and
// the last step is still shown later (it used to be dropped and the guide stored as finished).
TEST_F(GuideTest, APausingStepBeforeTheLastKeepsTheLastStep) {
  ASSERT_TRUE(Steps(true));
  G().StartGuide(0, 3);
  Frames(2);
  Press(0);
  Press(1);
  EXPECT_EQ(G().GuideIndex(), 3);  // the pausing step counted itself when it started
  Press(2);
  EXPECT_FALSE(G().IsGuideFinish());
  EXPECT_FALSE(G().IsGuideOn());  // hidden until a screen resumes it
  EXPECT_EQ(Stored(), 3);
  G().StartGuide(3, 1);
  Frames(2);
  EXPECT_TRUE(G().IsGuideOn());
  EXPECT_EQ(G().GuideConfig()->currentGuideIndex, 3);
  Press(3);
  EXPECT_TRUE(G().IsGuideFinish());
  EXPECT_EQ(Stored(), INT_MAX);
}

TEST_F(GuideTest, SkipAllFinishesAndAFinishedGuideMakesNoOverlay) {
  ASSERT_TRUE(Steps());
  G().StartGuide(0, 4);
  Frames(2);
  G().SkipAll();
  Frames(1);
  EXPECT_TRUE(G().IsGuideFinish());
  EXPECT_FALSE(G().IsGuideOn());
  EXPECT_EQ(Stored(), INT_MAX);
  EXPECT_EQ(VERodo::FindWithTag("guide", true), nullptr);
  // Next start: a finished guide makes nothing and removes a tagged overlay it finds.
  ZQGuideHelper::Reset();
  engine::GameObject* stray = engine::Resources::Instantiate("Prefab/guide");
  ASSERT_NE(stray, nullptr);
  engine::Handle<engine::GameObject> h(stray);
  EXPECT_TRUE(G().IsGuideFinish());
  EXPECT_EQ(G().GuideConfig(), nullptr);
  EXPECT_FALSE(h.IsValid());
  G().StartGuide(0, 4);
  EXPECT_FALSE(G().IsGuideOn());
}

// The helper outlives the overlay's scene: a later start finds the new scene's overlay, or
// makes one, instead of using the destroyed one.
TEST_F(GuideTest, AGoneOverlayIsFoundAgainOrMadeAnew) {
  ASSERT_TRUE(Steps());
  engine::DestroyImmediate(G().GuideConfig()->gameObject());  // its scene went
  EXPECT_EQ(G().GuideConfig(), nullptr);
  EXPECT_FALSE(G().IsGuideOn());
  engine::GameObject* tagged = engine::Resources::Instantiate("Prefab/guide");
  tagged->SetActive(false);
  G().StartGuide(0, 4);  // adopts the scene's tagged overlay; it has no steps: finished
  EXPECT_TRUE(G().IsGuideFinish());
  ZQGuideHelper::Reset();
  engine::Settings::DeleteKey("guide");
  ASSERT_TRUE(Steps());
  engine::DestroyImmediate(G().GuideConfig()->gameObject());
  G().StartGuide(0, 4);  // nothing tagged left: a fresh copy, with no steps either
  EXPECT_TRUE(G().IsGuideFinish());
}

TEST_F(GuideTest, DamagedStoredValuesStartFromZeroOrFinish) {
  struct Case {
    nlohmann::json stored;
    int index;
    bool finishedOnStart;
    const char* log;
  };
  for (const Case& c : {Case{"three", 0, false, "is not an integer"}, Case{-4, 0, false, "is -4"},
                        Case{1.5, 0, false, "not a whole number"}, Case{9, 9, true, "past the 4 steps"},
                        Case{2147483647, INT_MAX, true, ""}}) {
    SCOPED_TRACE(c.stored.dump());
    engine::log::Capture log;
    ZQGuideHelper::Reset();
    if (c.stored.is_string()) engine::Settings::SetString("guide", c.stored.get<std::string>());
    else if (c.stored.is_number_integer()) engine::Settings::SetInt("guide", c.stored.get<int>());
    else engine::Settings::SetFloat("guide", c.stored.get<float>());
    Steps();
    EXPECT_EQ(G().GuideIndex(), c.index);
    G().StartGuide(c.index == INT_MAX ? 0 : c.index, 4);
    EXPECT_EQ(G().IsGuideFinish(), c.finishedOnStart);
    EXPECT_NE(G().IsGuideOn(), c.finishedOnStart);
    if (*c.log) {
      EXPECT_TRUE(log.Contains(c.log));
    }
    Frames(1);
  }
}

TEST_F(GuideTest, ABrokenOverlayTemplateIsLoggedOnceAndTheGuideStaysOff) {
  nlohmann::json noConfig = {{"name", "guide"}, {"components", {{{"type", "RectTransform"}}}}};
  nlohmann::json noCutout = {{"name", "guide"},
                             {"components", {{{"type", "RectTransform"}}, {{"type", "ZQGuideConfig"}}}}};
  for (auto [t, what] : {std::pair{nlohmann::json(), "is missing"}, std::pair{noConfig, "has no ZQGuideConfig"},
                         std::pair{noCutout, "has no cut-out mask"}}) {
    SCOPED_TRACE(what);
    engine::log::Capture log;
    ZQGuideHelper::Reset();
    if (t.is_null()) {
      auto root = storage / "empty_assets";
      std::filesystem::create_directories(root);
      engine::Resources::SetRoot(root);
      engine::Resources::ClearCache();
    } else {
      WriteOverlay(t);
    }
    EXPECT_EQ(G().GuideConfig(), nullptr);
    G().StartGuide(0, 4);
    G().StartGuide(0, 4);
    EXPECT_FALSE(G().IsGuideOn());
    EXPECT_FALSE(G().IsGuideFinish());
    EXPECT_TRUE(log.Contains(what));
    int lines = 0;
    for (auto& l : log.Lines())
      if (l.text.find("GUIDE: the overlay") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
  }
}

TEST_F(GuideTest, ATagThatNamesNothingIsPassedOverAndNoStepsMeansFinished) {
  engine::log::Capture log;
  ZQGuideConfig* c = Steps();
  ASSERT_TRUE(c);
  c->guideObjectList[1].targetTag = "nothing_here";
  G().StartGuide(0, 4);
  Frames(2);
  Press(0);
  EXPECT_TRUE(log.Contains("GUIDE: step 1: the target tag \"nothing_here\" names nothing; the step is passed over"));
  EXPECT_EQ(G().GuideIndex(), 2);
  EXPECT_EQ(G().GuideConfig()->currentGuideIndex, 2);
  engine::DestroyImmediate(G().GuideConfig()->gameObject());
  ZQGuideHelper::Reset();
  engine::Settings::DeleteKey("guide");
  G();  // an overlay whose step list is empty
  G().StartGuide(0, 4);
  EXPECT_TRUE(G().IsGuideFinish());
  EXPECT_EQ(Stored(), INT_MAX);
}

}  // namespace
