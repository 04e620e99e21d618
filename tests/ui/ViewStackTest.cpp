// The view stack: order of pause, enter, exit and resume; cache reuse; failed pushes.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "ui/BounceInOutView.h"
#include "ui/ContextManager.h"
#include "ui/TouchToCloseMask.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"
#include "UiFixture.h"

namespace {

// One log for all views, since the order between views is what the tests check. It outlives a
// test, so the fixture clears it.
std::vector<std::string> g_events;

// Writes "name:Event" for each life-cycle call, so a whole exchange between views can be compared
// as one list.
class RecordingView : public BounceInOutView {
 public:
  void Awake() override { g_events.push_back(name() + ":Awake"); }
  void InitOnce(const ContextPtr&) override { g_events.push_back(name() + ":InitOnce"); }
  void OnEnter(const ContextPtr& c) override {
    BaseView::OnEnter(c);  // no bounce: these views have no mask
    g_events.push_back(name() + ":Enter");
  }
  // The event is recorded first because name() needs the object, which DestroySelf gives up at the
  // end.
  void OnExit(const ContextPtr& c) override {
    g_events.push_back(name() + ":Exit");
    BaseView::OnExit(c);
    DestroySelf();
  }
  void OnPause(const ContextPtr&) override { g_events.push_back(name() + ":Pause"); }
  void OnResume(const ContextPtr&) override { g_events.push_back(name() + ":Resume"); }
};

}  // namespace

PAIRFALL_COMPONENT(RecordingView)

namespace {

// Templates A, B and C stay outside the UI root; a push builds its view from one of them under the
// canvas. Tests therefore look for the instances under UIManager's Canvas, not under templates.
class ViewStack : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    g_events.clear();
    // Must follow the base SetUp, as Init looks for the tagged UI root. It also empties the view
    // stack, a singleton that would otherwise carry contexts over from the test before.
    UIManager::Instance().Init();
    templates = engine::GameObject::Create("Templates");
    for (const char* n : {"A", "B", "C"}) {
      auto* t = engine::GameObject::Create(n, templates);
      t->AddComponent<engine::RectTransform>();
      t->AddComponent<RecordingView>();
    }
    // Drops what building the templates recorded, so the tests see events of the pushed instances
    // only.
    g_events.clear();
  }
  // Makes a new context on each call, so two calls with the same name are two separate entries on
  // the stack. The callback runs when the context closes.
  ContextPtr Ctx(const char* name, std::function<void()> cb = nullptr) {
    return std::make_shared<BaseContext>(UIType(templates->FindChild(name)), std::move(cb));
  }
  ContextManager& cm = ContextManager::Instance();
  engine::GameObject* templates = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(ViewStack, PushPausesBelowBeforeBuildingAndPopExitsBeforeResuming) {
  cm.Push(Ctx("A"));
  cm.Push(Ctx("B"));
  cm.Pop();
  EXPECT_EQ(g_events, (Events{"A:Awake", "A:InitOnce", "A:Enter", "A:Pause", "B:Awake", "B:InitOnce", "B:Enter",
                              "B:Exit", "A:Resume"}));
  EXPECT_TRUE(cm.HaveActiveWindow());
  cm.Pop();
  EXPECT_FALSE(cm.HaveActiveWindow());
  cm.Pop();  // empty: harmless
  EXPECT_EQ(cm.PeekOrNull(), nullptr);
}

// B's callback runs after B has exited but before anything is resumed. A is on top at that moment,
// so pushing C pauses it; the pop then resumes whatever is on top, which is now C. A gets no
// Resume.
TEST_F(ViewStack, CloseCallbackThatPushesLeavesTheNewViewOnTopEnteredThenResumed) {
  cm.Push(Ctx("A"));
  ContextPtr c;
  cm.Push(Ctx("B", [&] { cm.Push(c = Ctx("C")); }));
  g_events.clear();
  cm.Pop();
  EXPECT_EQ(g_events, (Events{"B:Exit", "A:Pause", "C:Awake", "C:InitOnce", "C:Enter", "C:Resume"}));
  EXPECT_EQ(cm.PeekOrNull(), c);
}

// Views are cached by UIType, and the suffix is part of its identity. Without one, a1 and a2 are
// equal and the second push pauses and re-enters the same instance, with no second Awake or
// InitOnce. Suffixes x and y keep b1 and b2 apart, so both are built.
TEST_F(ViewStack, EmptySuffixReusesTheInstanceOtherwiseEachPushBuildsOne) {
  UIType a1(templates->FindChild("A")), a2(templates->FindChild("A"));
  a1.randomString.reset();
  a2.randomString.reset();
  EXPECT_EQ(a1, a2);
  EXPECT_EQ(std::hash<UIType>()(a1), std::hash<UIType>()(a2));
  cm.Push(std::make_shared<BaseContext>(a1));
  cm.Push(std::make_shared<BaseContext>(a2));
  EXPECT_EQ(g_events, (Events{"A:Awake", "A:InitOnce", "A:Enter", "A:Pause", "A:Enter"}));

  UIType b1(templates->FindChild("B")), b2(templates->FindChild("B"));
  b1.randomString = "x";
  b2.randomString = "y";
  g_events.clear();
  cm.Push(std::make_shared<BaseContext>(b1));
  cm.Push(std::make_shared<BaseContext>(b2));
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "B:InitOnce"), 2);
}

// A is paused before the template is looked up, so the failed push has to resume it. The count of
// 1 is A alone.
TEST_F(ViewStack, MissingTemplateIsLoggedAndLeavesNothingOnTheStack) {
  engine::log::Capture cap;
  cm.Push(Ctx("A"));
  cm.Push(std::make_shared<BaseContext>(UIType("View/NoSuchView")));
  EXPECT_TRUE(cap.Contains("View预设体为空，路径为: View/NoSuchView"));
  EXPECT_EQ(cm.Count(), 1);
  // The covered view is uncovered again.
  EXPECT_EQ(g_events.back(), "A:Resume");
}

// A dialog whose template is missing closes as a pop would: its close callback still runs, so
// the flow behind it (a win's next dialog) goes on.
TEST_F(ViewStack, AMissingTemplateStillRunsItsCloseCallback) {
  cm.Push(Ctx("A"));
  int ran = 0;
  ContextPtr c;
  g_events.clear();
  cm.Push(std::make_shared<BaseContext>(UIType("View/NoSuchView"), [&] {
    ++ran;
    cm.Push(c = Ctx("C"));
  }));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(cm.PeekOrNull(), c);
  EXPECT_EQ(cm.Count(), 2);
  // The first pause comes from the failed push, the second from the callback pushing C. The
  // closing Resume goes to the new top, C, and A stays paused beneath it.
  EXPECT_EQ(g_events, (Events{"A:Pause", "A:Pause", "C:Awake", "C:InitOnce", "C:Enter", "C:Resume"}));
  // On an empty stack too.
  cm.Clear();
  // With nothing underneath there is no view to pause or resume, yet the callback still runs once.
  cm.Push(std::make_shared<BaseContext>(UIType("View/NoSuchView"), [&] { ++ran; }));
  EXPECT_EQ(ran, 2);
  EXPECT_FALSE(cm.HaveActiveWindow());
}

TEST_F(ViewStack, ContextsBelowAreNeverGivenAFreshView) {
  cm.Push(Ctx("A"));
  cm.Push(Ctx("B"));
  // A's view vanishes while covered (a scene object destroyed by someone else).
  engine::DestroyImmediate(UIManager::Instance().Canvas()->FindChild("A"));
  // The first pop removes B and finds A's view gone: A is neither rebuilt nor resumed. The second
  // removes A's context without an exit, so the stack still empties.
  cm.Pop();
  cm.Pop();
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "A:Awake"), 1);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "A:Exit"), 0);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "A:Resume"), 0);
  EXPECT_FALSE(cm.HaveActiveWindow());
}

// It is the context object that counts, not its type: two contexts with equal UITypes can both be
// on the stack, as the reuse test shows.
TEST_F(ViewStack, TheSameContextIsNotPushedTwice) {
  auto a = Ctx("A");
  cm.Push(a);
  cm.Push(a);
  EXPECT_EQ(cm.Count(), 1);
}

TEST_F(ViewStack, EveryDialogContextNamesItsTemplate) {
  // Paths are case-sensitive and exactly as the dialogs expect.
  std::vector<std::pair<ContextPtr, std::string>> table = {
      {std::make_shared<DengjiViewContext>(), "View/dengjiView"},
      {std::make_shared<LevelClearViewContext>(), "View/levelClearView"},
      {std::make_shared<SpecialOfferViewContext>(true), "View/specialOfferView"},
      {std::make_shared<ZantingViewContext>(), "View/zantingView"},
      {std::make_shared<RateViewContext>(nullptr), "View/RateUsView"},
      {std::make_shared<SimpleDialogViewContext>("m", nullptr), "View/SimpleDialogView"},
      {std::make_shared<TeamInfoViewContext>(nullptr), "View/TeamInfoView"},
  };
  for (auto& [ctx, path] : table) {
    EXPECT_EQ(ctx->ViewType().Path, path);
    // The name is the path without its first five characters, "View/".
    EXPECT_EQ(ctx->ViewType().Name, path.substr(5));
    EXPECT_TRUE(!ctx->ViewType().randomString || ctx->ViewType().randomString->size() <= 5);
  }
  EXPECT_EQ(UIType("View/SettingView").ToString(), "path : View/SettingView name : SettingView");
  EXPECT_EQ(UIType("View/SettingView", false).randomString, std::string());
}

// The mask closes whatever is on top of the stack, not the dialog it belongs to, so a tap on A's
// mask pops B.
TEST_F(ViewStack, TappingTheMaskOfACoveredDialogClosesTheTopOne) {
  auto* a = templates->FindChild("A");
  auto* mask = Box("mask", a, {0, 0}, {0, 0});
  mask->GetComponent<engine::RectTransform>()->Stretch();
  // The mask fills A and A must fill the canvas, or the tap at (540, 300) would miss.
  a->GetComponent<engine::RectTransform>()->Stretch();
  a->GetComponent<RecordingView>()->touchMaskToClose = true;
  cm.Push(Ctx("A"));
  cm.Push(Ctx("B"));  // B draws nothing: A's mask is under the finger
  // The template's mask has only an image; the closing component is on the mask of the pushed
  // instance.
  EXPECT_NE(UIManager::Instance().Canvas()->FindChild("A/mask")->GetComponent<TouchToCloseMask>(), nullptr);
  g_events.clear();
  TapAt({540, 300});
  EXPECT_EQ(g_events, (Events{"B:Exit", "A:Resume"}));
}

TEST_F(ViewStack, SceneStartEmptiesTheStackAndTheUiRoot) {
  cm.Push(Ctx("A"));
  cm.Push(Ctx("B"));
  // A second Init stands for a new scene: the stack, the canvas children and the view cache all
  // have to be empty afterwards.
  UIManager::Instance().Init();
  Frames(1);
  EXPECT_FALSE(cm.HaveActiveWindow());
  EXPECT_EQ(UIManager::Instance().Canvas()->ChildCount(), 0);
  EXPECT_EQ(UIManager::Instance().CachedCount(), 0);
}

TEST_F(ViewStack, NoUiRootIsLoggedAndPushesAreDropped) {
  // The root object still exists but is no longer found, as the lookup goes by tag. The canvas
  // found in SetUp must not be used either, so the push leaves nothing behind.
  root->SetTag("Untagged");
  engine::log::Capture cap;
  UIManager::Instance().Init();
  EXPECT_TRUE(cap.Contains("UIRoot"));
  cm.Push(Ctx("A"));
  EXPECT_FALSE(cm.HaveActiveWindow());
}

TEST_F(ViewStack, BounceViewPopsItsPanelInAndItsTweensDieWithIt) {
  auto* t = engine::GameObject::Create("Dialog", templates);
  t->AddComponent<engine::RectTransform>()->Stretch();
  auto* view = t->AddComponent<BounceInOutView>();
  Box("mask", t, {0, 0}, {10, 10});
  auto* panel = Box("panel", t, {0, 200}, {600, 400});
  // Bound to the template's panel; the checks below read the instance's panel, so the reference
  // has to follow the copy.
  view->bounceRootTransform.Bind(panel);
  view->startWorldPosition = {540, 0, 0};
  cm.Push(std::make_shared<BaseContext>(UIType(t)));
  auto* inst = UIManager::Instance().Canvas()->FindChild("Dialog/panel");
  ASSERT_NE(inst, nullptr);
  // No frame has run since the push, so the panel is still at the start of its bounce, at scale
  // zero.
  EXPECT_EQ(inst->transform().localScale, glm::vec3(0.0f));
  Frames(30);
  EXPECT_NEAR(inst->transform().localScale.x, 1.0f, 1e-4);
  // The bounce starts from world y 0 and ends at the panel's own place: canvas centre 960 plus its
  // offset of 200.
  EXPECT_NEAR(inst->transform().position().y, 960 + 200, 0.5);
  // Closing while a new bounce runs: the view goes and its tweens with it.
  cm.Push(std::make_shared<BaseContext>(UIType(t)));
  // The newest view is the last child. It is destroyed directly, not popped, while its bounce has
  // barely begun.
  auto* second = UIManager::Instance().Canvas()->GetChild(UIManager::Instance().Canvas()->ChildCount() - 1);
  engine::Destroy(second);
  Frames(30);  // no tween touches the destroyed panel
  SUCCEED();
}

// A missing mask costs only a log line; the view still goes on the stack.
TEST_F(ViewStack, BounceViewWithoutMaskIsLoggedAndStillOpens) {
  auto* t = engine::GameObject::Create("NoMask", templates);
  t->AddComponent<engine::RectTransform>();
  t->AddComponent<BounceInOutView>();
  engine::log::Capture cap;
  cm.Push(std::make_shared<BaseContext>(UIType(t)));
  EXPECT_TRUE(cap.Contains("has no child named \"mask\""));
  EXPECT_TRUE(cm.HaveActiveWindow());
}

}  // namespace
