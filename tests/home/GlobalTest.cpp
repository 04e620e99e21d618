// The global state: countdown texts, the season placement and its rule, the team totals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "support/DataTestSupport.h"
#include "support/MatchFixture.h"
#include "social/SocialInfoSpawnUtils.h"

TEST(GlobalFormat, CountdownTexts) {
  struct {
    int s;
    const char* text;
  } cases[] = {{0, "00:00"}, {59, "00:59"}, {309, "05:09"}, {3600, "01:00:00"}, {36000, "10:00:00"},
               {45005, "12:30:05"}, {-5, "00:00"}};
  for (auto& c : cases) EXPECT_EQ(Global::GetFormatTime(c.s), c.text) << c.s;
}

class GlobalTest : public MatchTest {
 protected:
  Global* MakeGlobal() {
    auto* go = engine::GameObject::Create("Root");
    return go->AddComponent<Global>();
  }
  ClaimTimerObject* T(const char* n) { return ClaimTimerHelper::Instance().GetClaimTimer(n); }
};

TEST_F(GlobalTest, InitSeasonPlacesTheCycleWithTheConstants) {
  int64_t now = TimeManager::SystemTimeStamp();
  int64_t cycle = Global::seasonPeriod + Global::seasonEndPeriod;
  int64_t p = now % cycle;
  Global* g = MakeGlobal();
  Frames(1);
  // A period left short by an earlier step must not change the placement.
  T("startournament2")->Data().SetPeriod(1000);
  T("startournament1")->Data().SetPeriod(1000);
  g->InitSeason();
  if (p <= Global::seasonPeriod) EXPECT_NEAR(T("startournament2")->Data().Period(), Global::seasonPeriod - p, 2);
  else EXPECT_NEAR(T("startournament1")->Data().Period(), Global::seasonEndPeriod - (p - Global::seasonPeriod), 2);
  EXPECT_NEAR(double(Global::SeasonTime()), double(p), 2.0);
}

TEST_F(GlobalTest, BreakEndingWhileRunningStartsOneNewSeason) {
  Global* g = MakeGlobal();
  Frames(1);
  auto* cfg = GameData::Instance().globalConfigDataList[0].get();
  // Both phases over and the season older than a week: the break has ended.
  cfg->SetStartTime(static_cast<int>(TimeManager::SystemTimeStamp() - Global::kWholeSeason - 10));
  T("startournament2")->Data().SetPeriod(1);
  T("startournament1")->Data().SetPeriod(1);
  T("startournament2")->Claim(true);
  T("startournament1")->Claim(true);
  P().SetTournamentStarCount(40);
  engine::log::Capture log;
  Frames(200);
  EXPECT_EQ(log.Count("GLOBAL: new season"), 1);
  EXPECT_EQ(log.Count("GLOBAL: tournament phase over"), 0);
  EXPECT_EQ(P().TournamentStarCount(), 0);
  EXPECT_EQ(T("startournament2")->Data().Period(), Global::seasonPeriod);
  EXPECT_FALSE(T("startournament2")->IsReady());
  (void)g;
}

TEST_F(GlobalTest, UnknownTeamCountsNothingWithALogLine) {
  engine::log::Capture log;
  P().SetTeamName("No Such Team");
  EXPECT_FALSE(Global::IsTeamChestFull());
  EXPECT_EQ(SocialInfoSpawnUtils::GetTeamStar("No Such Team"), 0);
  EXPECT_EQ(SocialInfoSpawnUtils::GetTeamLevel("No Such Team"), 0);
  EXPECT_TRUE(log.Contains("no team"));
  P().SetTeamName("0");
  EXPECT_FALSE(Global::IsJoinTeam());
  EXPECT_FALSE(Global::IsTeamChestFull());
}

TEST_F(GlobalTest, TeamStarOfASoloTeamIsThePlayersStars) {
  auto& team = *GameData::Instance().teamList[0];
  team.SetMember(1);
  P().SetTeamTournamentStarCount(33);
  EXPECT_EQ(SocialInfoSpawnUtils::GetTeamStar(team.TeamNames()), 33);
}

// The season past 2^31 seconds (2038): times are stored and compared as 64-bit numbers.
class SeasonClockTest : public DataTest {
 protected:
  void TearDown() override {
    Global::ResetStatics();
    engine::Device::SetUtcOffsetOverride(std::nullopt);
    engine::Device::SetClockStart(std::nullopt);
    DataTest::TearDown();
  }
  // One start of the game at device second t: tables, the time, the timers, then Global.
  void StartAt(int64_t t) {
    engine::World::Reset();
    GameData::Instance().Clear();
    Global::ResetStatics();
    engine::Device::SetUtcOffsetOverride(0);
    engine::Device::SetClockStart(t - static_cast<int64_t>(engine::Time::unscaledTime()));
    ASSERT_TRUE(LoadDesign());
    TimeManager::Instance().timeStamp = t - static_cast<int64_t>(engine::Time::unscaledTime());
    ClaimTimerHelper::Instance().Init();
    engine::GameObject::Create("Root")->AddComponent<Global>();
  }
  GlobalConfigData& Cfg() { return *GameData::Instance().globalConfigDataList[0]; }
  Profile& Prof() { return *GameData::Instance().profileList[0]; }
};

TEST_F(SeasonClockTest, AFirstStartAfter2038PlacesTheSeasonAndWaits) {
  const int64_t t = (int64_t{1} << 31) + 604800 + 86400;  // a week and a day past 2^31
  StartAt(t);
  engine::log::Capture log;
  Frames(300);
  EXPECT_EQ(Cfg().GameStartTime(), t);
  const int64_t p = t % (Global::seasonPeriod + Global::seasonEndPeriod);
  EXPECT_EQ(Cfg().StartTime(), t - p);
  EXPECT_EQ(log.Count("GLOBAL: new season") + log.Count("GLOBAL: tournament phase over"), 0);
}

TEST_F(SeasonClockTest, ARecordFrom2100LoadsAndTheSeasonRunsOnce) {
  constexpr int64_t k2100 = 4102444800;  // 2100-01-01 00:00:00 UTC
  StartAt(k2100);
  Frames(2);
  // The record as a later build of the game would have written it.
  auto path = RecordFile("GlobalConfigData_0");
  auto j = nlohmann::json::parse(ReadText(path));
  j["gameStartTime"] = k2100;
  j["startTime"] = k2100 - 86400;
  WriteText(path, j.dump());

  // Eight days later the season is over, break included: one new season, then quiet.
  StartAt(k2100 + 8 * 86400);
  EXPECT_EQ(Cfg().GameStartTime(), k2100);
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".bad"));
  Prof().SetTournamentStarCount(40);
  engine::log::Capture log;
  Frames(90);
  EXPECT_EQ(log.Count("GLOBAL: new season"), 1);
  EXPECT_EQ(Prof().TournamentStarCount(), 0);
  EXPECT_GE(Cfg().StartTime(), k2100 + 8 * 86400);
  // Stars won in the new season stay.
  Prof().SetTournamentStarCount(5);
  Frames(300);
  EXPECT_EQ(log.Count("GLOBAL: new season"), 1);
  EXPECT_EQ(log.Count("GLOBAL: tournament phase over"), 0);
  EXPECT_EQ(Prof().TournamentStarCount(), 5);
  EXPECT_NE(ReadText(path).find("\"gameStartTime\":4102444800"), std::string::npos);
}
