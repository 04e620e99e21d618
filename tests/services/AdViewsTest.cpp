// Reward buttons, the wait screen and the rating prompt on the real view stack.
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/NativeHost.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "home/state/TimeManager.h"
#include "services/AdsLoadingView.h"
#include "services/ButtonAds.h"
#include "services/KochavaAttributeHandler.h"
#include "services/NoButtonAds.h"
#include "services/PluginManager.h"
#include "services/RateManager.h"
#include "services/RateView.h"
#include "services/ServicesFixture.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

using engine::AdsSdk;

namespace {

class AdViewsTest : public ServicesTest {
 protected:
  // The tagged canvas exists before UIManager is initialised, and the tests later search for their
  // views below the manager's canvas.
  void SetUp() override {
    ServicesTest::SetUp();
    auto* root = engine::GameObject::Create("UIRoot");
    root->SetTag("UIRoot");
    root->AddComponent<engine::Canvas>();
    UIManager::Instance().Init();
    Set("device_unique_id", "device-1");
  }
  // The context stack and the rate manager are singletons that outlive a test, so they are emptied
  // here, before the base fixture takes down what lies under them.
  void TearDown() override {
    ContextManager::Instance().Clear();
    VERodo::RateManager::ResetForTests();
    ServicesTest::TearDown();
  }
  // Init has to come first because the unit ids are written into the manager it provides. The
  // second that follows gives the loads time to answer; tests that change the SDK's behaviour
  // therefore call Set and ResetSdk before this.
  void StartAds() {
    PluginManager::Instance().Init();
    PluginManager::Instance().adsManager->rewardedAdUnitId1 = "reward1";
    PluginManager::Instance().adsManager->rewardedAdUnitId2 = "reward2";
    Seconds(1);
  }
  // The engine Button and the "notice" child are in place before ButtonAds is added and
  // initialised. The callback keeps the raw pointer, so the counter must outlive any call the
  // button can still make.
  ButtonAds* MakeButton(int* finished) {
    auto* go = engine::GameObject::Create("RewardButton");
    go->AddComponent<engine::Button>();
    engine::GameObject::Create("notice", go);
    auto* b = go->AddComponent<ButtonAds>();
    b->Init([finished] { ++*finished; }, nullptr);
    return b;
  }
  // Gives an empty string when no view is open, so callers can compare paths without a null check.
  std::string TopPath() {
    auto c = ContextManager::Instance().PeekOrNull();
    return c ? c->ViewType().Path : "";
  }
};

TEST_F(AdViewsTest, TheRewardRunsOnlyForAVideoOfMoreThanFourteenSeconds) {
  // One length on each side of the limit: 15 seconds earns the reward, 10 doesn't.
  struct Case {
    const char* videoSeconds;
    int finished;
  } cases[] = {{"15", 1}, {"10", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.videoSeconds);
    Set("ads_video_seconds", c.videoSeconds);
    ResetSdk();
    StartAds();
    int finished = 0;
    ButtonAds* b = MakeButton(&finished);
    EXPECT_FALSE(b->gameObject()->FindChild("notice")->activeSelf());
    b->button->onClick.Invoke();
    ASSERT_TRUE(AdsSdk::IsFullScreenAdShowing());
    ASSERT_TRUE(RunUntil([] { return !AdsSdk::IsFullScreenAdShowing(); }, 60 * 30));
    // The result is delivered after the ad has closed, not in the same step, so a few frames must
    // pass before counting.
    Frames(2);
    EXPECT_EQ(finished, c.finished);
    // The manager's bookkeeping runs either way.
    EXPECT_EQ(engine::Settings::GetInt("ads_left", 0), 59);
    engine::DestroyImmediate(b->gameObject());
    // The count is kept in settings and would carry over into the next case, which expects 59
    // again.
    engine::Settings::DeleteKey("ads_left");
  }
}

// The close button takes its press from the engine's input, so a scripted tap (the bot's, a
// test's, a player's finger) closes a video or an interstitial once its countdown has run out.
TEST_F(AdViewsTest, AScriptedTapOnTheCloseButtonClosesTheAd) {
  // Restoring in a destructor also covers a failed ASSERT, which returns from the test in the
  // middle of the loop.
  struct AutoCloseBack {
    ~AutoCloseBack() { Set("ads_auto_close", "1"); }  // the headless default, for the tests after
  } back;
  for (bool rewarded : {true, false}) {
    SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
    Set("ads_auto_close", "0");
    Set("ads_video_seconds", "15");
    Set("ads_interstitial_seconds", "5");
    ResetSdk();
    StartAds();
    int finished = 0;
    ButtonAds* b = MakeButton(&finished);
    // The interstitial is shown straight through the SDK without the button, which is why finished
    // must stay 0 in that round.
    if (rewarded) {
      b->button->onClick.Invoke();
    } else {
      AdsSdk::LoadInterstitial("inter1");
      ASSERT_TRUE(RunUntil([] { return AdsSdk::IsInterstitialReady("inter1"); }, 120));
      AdsSdk::ShowInterstitial("inter1");
    }
    Frames(1);
    ASSERT_TRUE(AdsSdk::IsFullScreenAdShowing());
    glm::ivec4 r = AdsSdk::CloseButtonRect();
    // The rectangle holds x, y, width and height, so half of z and w leads to its centre.
    glm::vec2 close(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    auto tap = [this](glm::vec2 p) {
      // The tap is scripted for the coming frame, and three frames let it play through before the
      // result is checked.
      engine::ScriptedInput::Tap(engine::Time::frameCount() + 1, p);
      Frames(3);
    };
    tap(close);  // the countdown still runs: no close yet
    EXPECT_TRUE(AdsSdk::IsFullScreenAdShowing());
    ASSERT_TRUE(RunUntil([] { return AdsSdk::CurrentAd().closeable; }, 60 * 20));
    Seconds(1);
    // Two widths and two heights from the centre is well outside the button. With the countdown
    // over, this shows that the position of the tap matters and not just its timing.
    tap({close.x - r.z * 2.0f, close.y - r.w * 2.0f});  // beside the button
    EXPECT_TRUE(AdsSdk::IsFullScreenAdShowing());
    tap(close);
    EXPECT_FALSE(AdsSdk::IsFullScreenAdShowing());
    Frames(2);
    EXPECT_EQ(finished, rewarded ? 1 : 0);
    engine::DestroyImmediate(b->gameObject());
    engine::Settings::DeleteKey("ads_left");
  }
}

TEST_F(AdViewsTest, AButtonDestroyedDuringItsVideoIsNotCalled) {
  StartAds();
  int finished = 0;
  ButtonAds* b = MakeButton(&finished);
  b->ShowAds();
  // The ad goes on without its button and still reports at the end; the late result must find that
  // its receiver is gone and drop it.
  engine::DestroyImmediate(b->gameObject());
  ASSERT_TRUE(RunUntil([] { return !AdsSdk::IsFullScreenAdShowing(); }, 60 * 30));
  EXPECT_EQ(finished, 0);
}

TEST_F(AdViewsTest, WithoutAVideoTheWaitScreenCountsDownThenShowsTheNotice) {
  // With a fill rate of 0 no load succeeds, so ShowAds has no video to play and opens the wait
  // screen.
  Set("ads_fill_rate", "0");
  ResetSdk();
  StartAds();
  int finished = 0;
  ButtonAds* b = MakeButton(&finished);
  b->ShowAds();
  EXPECT_EQ(TopPath(), "View/AdsLoadingView");
  auto* view = UIManager::Instance().Canvas()->GetComponentInChildren<AdsLoadingView>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->timeText, nullptr);
  EXPECT_EQ(view->timeText->text, "4");
  // The extra 0.05 s puts the check just past the second tick, 4 to 3 to 2, and not on its edge.
  Seconds(2.05);
  EXPECT_EQ(view->timeText->text, "2");
  // Opened only now, so it records the moment the wait ends: 2.05 + 3.5 = 5.55 s after the screen
  // appeared.
  engine::log::Capture log;
  Seconds(3.5);
  // After about 5 s: the wait screen popped itself and pushed the no-video notice (its
  // template belongs to the shop dialogs; without it the push logs the missing template).
  EXPECT_TRUE(TopPath() == "View/NoAdsTipsView" || log.Contains("View/NoAdsTipsView"));
  // The wait screen must be gone in both outcomes: the stack holds the notice alone, or nothing if
  // its template couldn't be loaded.
  EXPECT_EQ(ContextManager::Instance().Count(), TopPath() == "View/NoAdsTipsView" ? 1 : 0);
  EXPECT_EQ(finished, 0);
}

TEST_F(AdViewsTest, AVideoThatArrivesWhileWaitingStartsAtOnce) {
  // One second passes in StartAds, so the video arrives about 1.5 s into the wait, well before the
  // countdown ends.
  Set("ads_load_latency", "2.5");
  ResetSdk();
  StartAds();  // 1 s in: the loads answer at 2.5 s
  int finished = 0;
  ButtonAds* b = MakeButton(&finished);
  b->ShowAds();
  EXPECT_EQ(TopPath(), "View/AdsLoadingView");
  ASSERT_TRUE(RunUntil([] { return AdsSdk::IsFullScreenAdShowing(); }, 60 * 4));
  // The wait screen has to leave the stack when the video starts, or it would still be there after
  // the ad.
  EXPECT_FALSE(ContextManager::Instance().HaveActiveWindow());
}

TEST_F(AdViewsTest, ACoveredWaitScreenPopsItsOwnContextWhenResumed) {
  Set("ads_fill_rate", "0");
  ResetSdk();
  StartAds();
  int waited = 0;
  // The wait screen is covered at once by a second view. When that is popped, two frames are
  // enough for it to finish, so it doesn't count down again; it removes its own context and runs
  // its callback exactly once.
  ContextManager::Instance().Push(std::make_shared<AdsLoadingViewContext>([&] { ++waited; }));
  ContextManager::Instance().Push(std::make_shared<RateViewContext>(nullptr));
  EXPECT_EQ(ContextManager::Instance().Count(), 2);
  ContextManager::Instance().Pop();  // the wait screen is resumed
  Frames(2);
  EXPECT_FALSE(ContextManager::Instance().HaveActiveWindow());
  EXPECT_EQ(waited, 1);
}

TEST_F(AdViewsTest, NoButtonAdsWaitsAndThenDoesNothing) {
  Set("ads_fill_rate", "0");
  ResetSdk();
  StartAds();
  auto* n = engine::GameObject::Create("n")->AddComponent<NoButtonAds>();
  int finished = 0;
  n->ShowAds([&] { ++finished; });
  EXPECT_EQ(TopPath(), "View/AdsLoadingView");
  // Six seconds outlast the countdown. Unlike ButtonAds, no notice follows, so the stack ends
  // empty and the callback never runs.
  Seconds(6);
  EXPECT_FALSE(ContextManager::Instance().HaveActiveWindow());
  EXPECT_EQ(finished, 0);
}

class RateTest : public AdViewsTest {
 protected:
  // Replaces the whole profile list with a single profile, so a stage from an earlier round can't
  // be read. The list is global, which is why TearDown clears it again.
  void SetStage(int stage) {
    auto& l = GameData::Instance().profileList;
    l.clear();
    auto p = std::make_shared<Profile>();
    p->SetStageCount(stage);
    l.push_back(p);
  }
  void TearDown() override {
    GameData::Instance().profileList.clear();
    AdViewsTest::TearDown();
  }
  RateView* View() { return UIManager::Instance().Canvas()->GetComponentInChildren<RateView>(); }
};

TEST_F(RateTest, OfferedAtStageCountsTwoModFive) {
  // 2 and 7 leave a remainder of 2 when divided by 5; 3 and 0 don't.
  for (int stage : {2, 7, 3, 0}) {
    SCOPED_TRACE(stage);
    SetStage(stage);
    VERodo::RateManager::Instance().TryPopRateView(nullptr);
    EXPECT_EQ(TopPath() == "View/RateUsView", stage % 5 == 2);
    // For 3 and 0 nothing was pushed, so this also relies on Pop accepting an empty stack.
    ContextManager::Instance().Pop();
  }
  VERodo::RateManager::Instance().SetAllowRate(false);
  // Stage 7 was offered a moment ago, so a refusal now can only come from the flag.
  SetStage(7);
  VERodo::RateManager::Instance().TryPopRateView(nullptr);
  EXPECT_FALSE(ContextManager::Instance().HaveActiveWindow());
}

TEST_F(RateTest, SubmittingByStarsAndCashOut) {
  // With no star chosen the view stays open and asks for one. Three stars open the store only
  // without cash-out and otherwise just get a thank-you, while five stars open it even with
  // cash-out. A null toast means none may appear.
  struct Case {
    int stars;  // 0: none chosen
    bool cashOut;
    bool open, allowRate, store;
    const char* toast;
  } cases[] = {
      {0, false, true, true, false, "Please select review stars!"},
      {3, true, false, false, false, "Thank you for your review!"},
      {3, false, false, false, true, nullptr},
      {5, true, false, false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stars << " stars, cash-out " << c.cashOut);
    engine::NativeHost::Reset();
    VERodo::RateManager::Instance().SetAllowRate(true);
    auto* k = engine::GameObject::Create("k")->AddComponent<VERodo::KochavaAttributeHandler>();
    // A network name other than "FREE" marks a paid install, which is what turns cash-out on here.
    k->network = c.cashOut ? "paidnet" : "FREE";
    int closed = 0;
    ContextManager::Instance().Push(std::make_shared<RateViewContext>([&] { ++closed; }));
    RateView* v = View();
    ASSERT_NE(v, nullptr);
    // The star buttons are siblings named star1 to star5, so the wanted one is found by name
    // through the parent of the first.
    if (c.stars) v->starBtn1->gameObject()->GetParent()->FindChild("star" + std::to_string(c.stars))
                     ->GetComponent<engine::Button>()->onClick.Invoke();
    if (c.stars) {
      // The array counts from zero: with 3 stars, index 2 is the last lit one and index 3 the
      // first empty one. Five stars have no next entry, hence the guard.
      auto* lit = v->stars[c.stars - 1].Get()->GetComponent<engine::Image>();
      EXPECT_EQ(lit->sprite, "Sprite/star");
      if (c.stars < 5) {
        EXPECT_EQ(v->stars[c.stars].Get()->GetComponent<engine::Image>()->sprite, "Sprite/star_empty");
      }
    }
    v->rateBtn->onClick.Invoke();
    EXPECT_EQ(ContextManager::Instance().HaveActiveWindow(), c.open);
    EXPECT_EQ(VERodo::RateManager::Instance().AllowRate(), c.allowRate);
    EXPECT_EQ(!engine::NativeHost::OpenedUrls().empty(), c.store);
    auto toasts = engine::NativeHost::Toasts();
    if (c.toast) EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
    else EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(closed, c.open ? 0 : 1);
    // The first case leaves its view open, and that view's callback refers to this round's closed
    // counter, so it must be gone before the round ends.
    ContextManager::Instance().Clear();
    Frames(1);
    engine::DestroyImmediate(k->gameObject());
  }
}

}  // namespace
