// Countdown timers over their table rows, with time set by hand.
#include <filesystem>

#include "support/DataTestSupport.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
#include "engine/storage/Storage.h"

namespace fs = std::filesystem;

class ClaimTimerTest : public DataTest {
 protected:
  // 2023-11-14 22:13:20 UTC; local = UTC here.
  static constexpr int64_t kNow = 1700000000;
  void SetUp() override {
    DataTest::SetUp();
    engine::Device::SetUtcOffsetOverride(0);
    engine::Device::SetClockStart(kNow);
    ASSERT_TRUE(LoadDesign());
    SetNow(kNow);
  }
  void TearDown() override {
    global_.reset();
    ::Global::ResetStatics();
    engine::Device::SetUtcOffsetOverride(std::nullopt);
    engine::Device::SetClockStart(std::nullopt);
    DataTest::TearDown();
  }
  void SetNow(int64_t t) { TimeManager::Instance().timeStamp = t - (TimeManager::Instance().TimeStamp() - TimeManager::Instance().timeStamp); }
  ClaimTimerData& Row(const std::string& name) { return *GameData::Instance().claimTimerDataDictionary.at(name); }
  ClaimTimerObject* Timer(const std::string& name) { return ClaimTimerHelper::Instance().GetClaimTimer(name); }
  // The daily refresh of a start, without a scene.
  ::Global& Global() {
    if (!global_) global_ = std::make_unique<::Global>();
    return *global_;
  }
  std::unique_ptr<::Global> global_;
};

TEST_F(ClaimTimerTest, FirstStartReadinessAndClaims) {
  ClaimTimerHelper::Instance().Init();
  ASSERT_EQ(ClaimTimerHelper::Instance().timerDic.size(), 10u);
  EXPECT_EQ(Timer("nope"), nullptr);
  // start available: ready at once; not: one period later.
  auto* gold = Timer("free_gold");
  auto* energy = Timer("energy");
  EXPECT_TRUE(gold->IsReady());
  EXPECT_FALSE(energy->IsReady());
  EXPECT_EQ(energy->GetTimeToClaim(), Row("energy").Period());
  // Unlimited lives are not given away on a first start.
  EXPECT_EQ(Timer("unlimited_time")->GetTimeToClaim(), 0);
  // Both season timers are available on a first start.
  EXPECT_TRUE(Timer("startournament1")->IsReady());
  EXPECT_TRUE(Timer("startournament2")->IsReady());

  gold->Claim();
  EXPECT_FALSE(gold->IsReady());
  EXPECT_EQ(gold->TriggerTimes(), 1);
  gold->Claim();  // not ready: nothing
  EXPECT_EQ(gold->TriggerTimes(), 1);
  gold->Claim(true);  // forced
  EXPECT_EQ(gold->TriggerTimes(), 2);
  EXPECT_EQ(gold->ContinuePeriods(), 2);

  // Claims one period apart continue the run; a gap of more than two periods breaks it.
  int p = Row("free_gold").Period();
  SetNow(kNow + p);
  gold->Claim();
  EXPECT_EQ(gold->ContinuePeriods(), 3);
  SetNow(kNow + p + 2 * p + 1);
  gold->Claim();
  EXPECT_EQ(gold->ContinuePeriods(), 1);

  // Passed periods: 1800 s period, claimed 4000 s ago -> 2.
  Row("energy").SetPeriod(1800);
  Row("energy").SetLastTimestamp(kNow);
  SetNow(kNow + 4000);
  EXPECT_EQ(energy->GetPassedPeriod(), 2);
  EXPECT_EQ(energy->GetPassedTime(), 1800);

  // The state is in the record file and survives a restart.
  GameData::Instance().Clear();
  ASSERT_TRUE(LoadDesign());
  ClaimTimerHelper::Instance().Init();
  EXPECT_EQ(Timer("free_gold")->TriggerTimes(), 4);
}

TEST_F(ClaimTimerTest, IsReadyWritesTheRunOnlyWhenItChanges) {
  ClaimTimerHelper::Instance().Init();
  auto* gold = Timer("free_gold");
  SetNow(kNow + 10 * Row("free_gold").Period());
  engine::Storage::Flush();
  fs::remove(RecordFile("ClaimTimerData_free_gold"));
  EXPECT_TRUE(gold->IsReady());  // ContinuePeriods already 0: no write
  EXPECT_FALSE(engine::Storage::Exists(RecordFile("ClaimTimerData_free_gold")));
  Row("free_gold").SetContinuePeriods(4);
  EXPECT_TRUE(gold->IsReady());
  EXPECT_EQ(gold->ContinuePeriods(), 0);
  engine::Storage::Flush();
  fs::remove(RecordFile("ClaimTimerData_free_gold"));
  for (int i = 0; i < 100; ++i) gold->IsReady();
  EXPECT_FALSE(engine::Storage::Exists(RecordFile("ClaimTimerData_free_gold")));
}

TEST_F(ClaimTimerTest, FixedTimeTimersUseYesterdaysAnchorBeforeTheRefreshHour) {
  // "daily_reward": anchored at local midnight + refreshTime minutes, one day long.
  int64_t midnight = kNow - kNow % 86400;
  auto& daily = Row("daily_reward");
  ASSERT_EQ(daily.fixTimer, 1);
  ClaimTimerHelper::Instance().Init();
  auto* t = Timer("daily_reward");
  EXPECT_TRUE(t->IsReady());  // starts available: the first daily refresh happens at once
  t->Claim();
  EXPECT_EQ(daily.LastTimestamp(), midnight + daily.refreshTime * 60);
  EXPECT_FALSE(t->IsReady());

  // An anchor later today than now stands for yesterday's: a restart before the refresh
  // hour does not hand the day out again.
  struct FakeRow {
    int refreshMinutes;
    int64_t expected;
  };
  int64_t minutesNow = (kNow - midnight) / 60;
  const FakeRow rows[] = {{0, midnight},
                          {static_cast<int>(minutesNow + 30), midnight + (minutesNow + 30) * 60 - 86400},
                          {static_cast<int>(minutesNow - 30), midnight + (minutesNow - 30) * 60}};
  for (auto& r : rows) EXPECT_EQ(ClaimTimerObject::FixedAnchor(r.refreshMinutes), r.expected) << r.refreshMinutes;
}

TEST_F(ClaimTimerTest, DuplicateNamesKeepTheFirstRow) {
  auto& gd = GameData::Instance();
  auto dup = std::make_shared<ClaimTimerData>(*gd.claimTimerDataDictionary.at("energy"));
  dup->SetJsonFilePath("");
  gd.claimTimerDataList.push_back(dup);
  ClaimTimerHelper::Instance().Init();
  EXPECT_EQ(ClaimTimerHelper::Instance().timerDic.size(), 10u);
  EXPECT_EQ(&Timer("energy")->Data(), gd.claimTimerDataDictionary.at("energy").get());
}

// Restarts with the device clock moved, as a player would set it: each start runs the daily
// refresh. A week back pays nothing; a week forward pays once; back to the right time pays
// nothing until one full day has passed there.
TEST_F(ClaimTimerTest, SettingTheClockBackPaysNothingAndForwardPaysOnce) {
  constexpr int64_t kWeek = 7 * 86400;
  auto startAt = [&](int64_t t) {
    GameData::Instance().Clear();
    engine::Device::SetClockStart(t);
    EXPECT_TRUE(LoadDesign());
    SetNow(t);
    ClaimTimerHelper::Instance().Init();
    GameData::Instance().profileList[0]->SetRefreshAdsCount(0);
    Global().CheckDailyInfo();
  };
  struct Step {
    int64_t at;
    int triggerTimes;
    bool paid;
  };
  const Step steps[] = {{kNow, 1, true},          {kNow - kWeek, 1, false}, {kNow + kWeek, 2, true},
                        {kNow, 2, false},         {kNow + 3600, 2, false},  {kNow + 86400, 3, true},
                        {kNow + 86400 + 60, 3, false}};
  for (auto& st : steps) {
    startAt(st.at);
    EXPECT_EQ(Row("daily_reward").TriggerTimes(), st.triggerTimes) << st.at - kNow;
    EXPECT_EQ(GameData::Instance().profileList[0]->RefreshAdsCount(), st.paid ? 1 : 0) << st.at - kNow;
    EXPECT_LE(Row("daily_reward").LastTimestamp(), st.at) << "no period may begin in the future";
  }
}

TEST_F(ClaimTimerTest, AClockSetBackRestartsAPeriodButEndsUnlimitedLives) {
  ClaimTimerHelper::Instance().Init();
  Row("energy").SetPeriod(1800);
  Row("energy").SetLastTimestamp(kNow);
  Row("unlimited_time").SetPeriod(3600);
  Timer("unlimited_time")->Claim(true);
  SetNow(kNow - 600);
  // A life refills one full period after the clock went back, not at once.
  EXPECT_FALSE(Timer("energy")->IsReady());
  EXPECT_EQ(Timer("energy")->GetTimeToClaim(), 1800);
  EXPECT_EQ(Timer("energy")->GetPassedPeriod(), 0);
  EXPECT_EQ(Row("energy").LastTimestamp(), kNow - 600);
  // Unlimited lives are not granted again by going back in time.
  EXPECT_EQ(Timer("unlimited_time")->GetTimeToClaim(), 0);
  EXPECT_FALSE(::Global::IsUnlimitLife());
  SetNow(kNow - 600 + 1800);
  EXPECT_TRUE(Timer("energy")->IsReady());
}

// Global and the screens keep timer pointers for the whole run; the boot may build the timers
// again after the tables were rebuilt.
TEST_F(ClaimTimerTest, InitTwiceKeepsEveryTimerObject) {
  ClaimTimerHelper::Instance().Init();
  std::unordered_map<std::string, ClaimTimerObject*> before;
  for (auto& [name, t] : ClaimTimerHelper::Instance().timerDic) before[name] = t.get();
  (void)::Global::IsUnlimitLife();  // looks up and keeps "unlimited_time"
  ClaimTimerObject* kept = ::Global::unlimitLifeTime;
  ASSERT_NE(kept, nullptr);
  Timer("free_gold")->Claim(true);
  GameData::Instance().Clear();
  ASSERT_TRUE(LoadDesign());
  {
    // Freed blocks of a timer's size, first in line for reuse: a timer object that Init freed
    // and made again would come back at one of these addresses, not at its old one.
    std::vector<std::unique_ptr<ClaimTimerObject>> spare(8);
    for (auto& b : spare) b = std::make_unique<ClaimTimerObject>();
  }
  ClaimTimerHelper::Instance().Init();
  ASSERT_EQ(ClaimTimerHelper::Instance().timerDic.size(), before.size());
  for (auto& [name, t] : ClaimTimerHelper::Instance().timerDic) EXPECT_EQ(t.get(), before[name]) << name;
  // The kept objects work on the rebuilt rows.
  EXPECT_EQ(&Timer("free_gold")->Data(), GameData::Instance().claimTimerDataDictionary.at("free_gold").get());
  EXPECT_EQ(Timer("free_gold")->TriggerTimes(), 1);
  EXPECT_EQ(kept->ClaimTimerDataRow().get(), GameData::Instance().claimTimerDataDictionary.at("unlimited_time").get());
  EXPECT_FALSE(::Global::IsUnlimitLife());
}
