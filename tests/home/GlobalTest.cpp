// The global state: countdown texts, the season placement and its rule, the team totals.
#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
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
