// The ads manager over the scripted SDK stand-in: pacing, the reward count, the no-ads flag
// and per-unit load retries.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsSdk.h"
#include "engine/settings/Settings.h"
#include "frame/ZQEventManager.h"
#include "services/MaxAdsManager.h"
#include "services/RemoteData.h"
#include "services/ServicesFixture.h"

using engine::AdsSdk;

namespace {

PluginManagerConfig Units() {
  PluginManagerConfig c;
  c.androidBannerId = "banner";
  c.androidInterstitialId1 = "inter1";
  c.androidInterstitialId2 = "inter2";
  c.androidRewardedId1 = "reward1";
  c.androidRewardedId2 = "reward2";
  return c;
}

class AdsTest : public ServicesTest {
 protected:
  std::unique_ptr<MaxAdsManager> MakeReady() {
    auto m = std::make_unique<MaxAdsManager>(Units());
    Seconds(1);  // init on the next frame, loads answer after 0.5 s
    return m;
  }
  int Shows(const std::string& unit) { return AdsSdk::Stats(unit).shows; }
  // Lets the shown ad run to its end and close.
  void WatchToEnd() { RunUntil([] { return !AdsSdk::IsFullScreenAdShowing(); }, 60 * 40); }
};

TEST_F(AdsTest, ResultsArriveOnALaterFrameAndPlayPausesUnderTheAd) {
  auto m = MakeReady();
  ASSERT_TRUE(m->IsRewardedAdsReady());
  bool rewarded = false;
  m->ShowRewardAds([&] { rewarded = true; });
  EXPECT_FALSE(rewarded);
  EXPECT_TRUE(AdsSdk::IsFullScreenAdShowing());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // game time stops; real time runs on
  double gameBefore = engine::Time::time();
  Seconds(14);
  EXPECT_FALSE(rewarded);
  EXPECT_DOUBLE_EQ(engine::Time::time(), gameBefore);
  WatchToEnd();
  EXPECT_TRUE(rewarded);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdsTest, RewardCountGoesToMinusOneThenVideosAreRefused) {
  auto m = MakeReady();
  m->dailyAdsCountLeft = 0;
  int finished = 0, events = 0;
  int key = 0;
  VERodo::ZQEventManager::Instance().AddListener(VERodo::ZQEventType::REWARD_ADS_FINISH,
                                                 VERodo::ZQEventHandler::Free(&key, [&](const std::any&) { ++events; }));
  m->ShowRewardAds([&] { ++finished; });
  WatchToEnd();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(m->dailyAdsCountLeft, -1);
  EXPECT_EQ(engine::Settings::GetInt("ads_left", 99), -1);

  Seconds(1);
  ASSERT_TRUE(m->IsRewardedAdsReady());
  int showsBefore = Shows("reward1") + Shows("reward2");
  m->ShowRewardAds([&] { ++finished; });
  WatchToEnd();
  EXPECT_EQ(Shows("reward1") + Shows("reward2"), showsBefore);
  EXPECT_EQ(finished, 1);

  // The next start reads the stored count.
  MaxAdsManager again(Units());
  EXPECT_EQ(again.dailyAdsCountLeft, -1);
}

TEST_F(AdsTest, InterstitialDrawAgainstTheRemoteValue) {
  struct Case {
    int end;
    double draw;  // fed to the engine generator: r = floor(draw * 100)
    bool shows;
  } cases[] = {{100, 0.99, true}, {0, 0.0, true}, {0, 0.01, false}, {50, 0.50, true}, {50, 0.51, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "end " << c.end << " draw " << c.draw);
    auto m = MakeReady();
    RemoteData::Instance().end = c.end;
    engine::Random::FeedSequence({c.draw});
    m->RequestInterstitial(AdsPosition::GameEnd);
    engine::Random::ClearSequence();
    EXPECT_EQ(AdsSdk::IsFullScreenAdShowing(), c.shows);
    WatchToEnd();
    m.reset();
    ResetSdk();
  }
}

TEST_F(AdsTest, FullScreenAdsKeepTheirInterval) {
  auto m = MakeReady();
  RemoteData::Instance().end = 100;
  RemoteData::Instance().ads_interval = 60;
  m->RequestInterstitial(AdsPosition::GameEnd);
  EXPECT_EQ(Shows("inter1"), 1);
  WatchToEnd();
  Seconds(30 - 6);  // 30 s after the first one
  m->RequestInterstitial(AdsPosition::GameEnd);
  EXPECT_EQ(Shows("inter1") + Shows("inter2"), 1);
  Seconds(35);  // now more than 60 s after the first one
  m->RequestInterstitial(AdsPosition::GameEnd);
  EXPECT_EQ(Shows("inter1") + Shows("inter2"), 2);
  WatchToEnd();

  // A rewarded video also delays the next interstitial.
  Seconds(61);
  m->ShowRewardAds([] {});
  WatchToEnd();
  m->RequestInterstitial(AdsPosition::GameEnd);
  EXPECT_EQ(Shows("inter1") + Shows("inter2"), 2);
}

TEST_F(AdsTest, NoAdsFlagStopsBannerAndInterstitialsButNotRewards) {
  engine::Settings::SetInt("DONT_SHOW_ADS", 0);
  auto m = MakeReady();
  EXPECT_TRUE(m->AdsDisable());
  m->ShowBanner();
  EXPECT_FALSE(AdsSdk::IsBannerShowing("banner"));
  m->RequestInterstitial(AdsPosition::GameEnd);
  EXPECT_FALSE(AdsSdk::IsFullScreenAdShowing());
  bool rewarded = false;
  m->ShowRewardAds([&] { rewarded = true; });
  WatchToEnd();
  EXPECT_TRUE(rewarded);
}

TEST_F(AdsTest, SetDontShowAdsStoresTheFlagAndLeavesAShownBannerUntilHidden) {
  auto m = MakeReady();
  m->ShowBanner();
  EXPECT_TRUE(AdsSdk::IsBannerShowing("banner"));
  m->SetDontShowAds();
  EXPECT_TRUE(engine::Settings::HasKey("DONT_SHOW_ADS"));
  EXPECT_TRUE(AdsSdk::IsBannerShowing("banner"));
  m->HideBanner();
  m->ShowBanner();
  EXPECT_FALSE(AdsSdk::IsBannerShowing("banner"));
}

TEST_F(AdsTest, FailedLoadsRetryOnlyTheirOwnUnitOncePerFailure) {
  Set("ads_fill_rate", "0");  // never ready: offline
  ResetSdk();
  // inter2 and reward2 are asked for before the SDK has started, so they fail at once and
  // their retries run ahead of their siblings'.
  AdsSdk::LoadInterstitial("inter2");
  AdsSdk::LoadRewardedAd("reward2");
  auto m = MakeReady();
  // Every caller asking again while a unit loads changes nothing.
  for (int i = 0; i < 5; ++i) {
    m->LoadInterstitials();
    m->IsRewardedAdsReady();
  }
  // The early retries reload their own unit only.
  ASSERT_TRUE(RunUntil([&] { return !m->RetryPending("inter2") && !m->RetryPending("reward2"); }, 60 * 5));
  EXPECT_TRUE(m->RetryPending("inter1"));
  EXPECT_TRUE(m->RetryPending("reward1"));
  EXPECT_FALSE(AdsSdk::IsLoading("inter1"));
  EXPECT_FALSE(AdsSdk::IsLoading("reward1"));
  Seconds(60);
  struct Case {
    const char* unit;
    int callsBeforeStart;
  } cases[] = {{"inter1", 0}, {"inter2", 1}, {"reward1", 0}, {"reward2", 1}};
  for (auto c : cases) {
    SCOPED_TRACE(c.unit);
    // The first load, the callers' one, then one retry per failure (3 s wait + 0.5 s answer):
    // about 20 in the 63 s run.
    int started = AdsSdk::Stats(c.unit).loadsStarted;
    EXPECT_GE(started, 18);
    EXPECT_LE(started, 22);
    EXPECT_EQ(AdsSdk::Stats(c.unit).loadCalls, started + c.callsBeforeStart);
  }
}

TEST_F(AdsTest, FailThenSucceedMakesTheVideoReady) {
  Set("ads_load_failures", "2");
  ResetSdk();
  auto m = MakeReady();
  EXPECT_FALSE(m->IsRewardedAdsReady());
  EXPECT_TRUE(m->RetryPending("reward1"));
  Seconds(8);
  EXPECT_TRUE(m->IsRewardedAdsReady());
  EXPECT_EQ(AdsSdk::Stats("reward1").loadsStarted, 3);
}

}  // namespace
