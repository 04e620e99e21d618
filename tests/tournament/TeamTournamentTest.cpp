// The team tournament and the team chest on the real view stack and record files: standings
// with the own team as the appended entry, the members tab, the claim's share and state, the
// chest bar and its claim, the team state after a restart, and bad table values.
#include "social/TeamTournamentViews.h"
#include "tournament/SocialFixture.h"

namespace {

class TeamTournamentTest : public SocialTest {
 protected:
  void SetUp() override {
    SocialTest::SetUp();
    BareUi();
    P().SetPlayerName("Ann");
    P().SetNationality("7");
    JoinTeam(0, 25);
  }
  Team& MyTeam() { return *GameData::Instance().teamList[0]; }
  TeamTournament& Row(int i) { return *GameData::Instance().teamTournamentList[size_t(i)]; }
  int Rivals() { return int(GameData::Instance().teamTournamentList.size()) - 1; }
  TeamTournamentView* OpenTournament(bool canClaim) {
    Push<TeamTournamentViewContext>(canClaim);
    auto* v = Top<TeamTournamentView>();
    EXPECT_TRUE(v) << TopPath();
    return v;
  }
  TeamChestView* OpenChest(bool isOpen) {
    Push<TeamChestViewContext>(isOpen);
    auto* v = Top<TeamChestView>();
    EXPECT_TRUE(v) << TopPath();
    return v;
  }
  std::vector<TeamTournametDetail*> Teams(TeamTournamentView* v) {
    return Rows<TeamTournametDetail>(v->tournamentGroup.Get()->container.Get());
  }
  static int OwnRow(const std::vector<TeamTournametDetail*>& rows) {
    int own = -1;
    for (int i = 0; i < int(rows.size()); ++i)
      if (rows[size_t(i)]->bg.Get()->sprite == "Sprite/row_bg_self") {
        EXPECT_EQ(own, -1) << "two highlighted rows";
        own = i;
      }
    return own;
  }
  // Team stars of the own team's mates at h hours (rows 0 .. member - 2).
  int MateStars(long long h) {
    long long sum = 0;
    for (int i = 0; i < MyTeam().Member() - 1; ++i) sum += h * GameData::Instance().teamMemberList[size_t(i)]->memberStarIncrease;
    return int(sum);
  }
};

TEST_F(TeamTournamentTest, StandingsPutTheOwnTeamBelowEqualRivalsAndANamesakeIsNeitherShownNorPaid) {
  Season(Global::seasonPeriod + 1800);  // the break: 96 hours
  long long h = Global::SeasonTime() / 3600;
  // The own team exactly level with rival 2; rival 5 carries the own team's name.
  P().SetTeamTournamentStarCount(int(h * Row(2).teamStarIncrease) - MateStars(h));
  auto* v = OpenTournament(false);
  ASSERT_TRUE(v);
  Row(5).SetTeamName(MyTeam().TeamNames());
  v->GotoTournament();
  auto rows = Teams(v);
  ASSERT_EQ(int(rows.size()), Rivals() + 1);
  EXPECT_EQ(OwnRow(rows), 3) << "below the equal rival 2";
  EXPECT_EQ(Txt(rows[3]->starTxt.Get()), std::to_string(h * Row(2).teamStarIncrease));
  EXPECT_EQ(Txt(rows[3]->rewardTxt.Get()), std::to_string(Row(3).RewardCoinCount()));
  EXPECT_EQ(rows[3]->teamIcon.Get()->sprite, "Sprite/TeamIcon/" + MyTeam().Icon());
  EXPECT_TRUE(Shown(v->timeGroup.Get()));
  EXPECT_FALSE(Shown(v->claimBtn));
  // Rivals were generated and stored; the last row stays the own team's slot.
  EXPECT_EQ(Record("TeamTournament_0").value("teamName", "0"), Row(0).TeamName());
  EXPECT_NE(Row(0).TeamName(), "0");
  EXPECT_EQ(Row(Rivals()).TeamName(), "0");
  // The members tab: the first member - 1 mates and the player, no empty slots.
  v->GotoMyTeam();
  auto members = Rows<TeamTournamentMemberDetail>(v->teamGroup.Get()->container.Get());
  ASSERT_EQ(int(members.size()), MyTeam().Member());
  int self = 0;
  for (auto* m : members) {
    EXPECT_NE(Txt(m->nameTxt.Get()), "0");
    self += m->bg.Get()->sprite == "Sprite/row_bg_self" ? 1 : 0;
  }
  EXPECT_EQ(self, 1);
  EXPECT_FALSE(Shown(v->tournamentGroup));
}

TEST_F(TeamTournamentTest, ClaimPaysTheShareOfTheShownRowAndMovesToTheChest) {
  struct Case {
    int members;
    int reward;  // of the own place
    int share;
    bool seasonEnd;
  } cases[] = {{25, 1000, 40, true}, {25, 20, 0, true}, {30, 1000, 33, false}};
  for (const Case& c : cases) {
    Global::SetIsGetTeamTournament(false);
    Global::teamState = TeamTournamentState::TeamTournamenting;
    Season(c.seasonEnd ? Global::seasonPeriod + 60 : 3600);
    MyTeam().SetMember(c.members);
    P().SetTeamTournamentStarCount(10'000'000);  // first place
    P().SetTournamentStarCount(77);
    Row(0).SetRewardCoinCount(c.reward);
    int coin = P().Coin(), events = coinEvents;
    auto* v = OpenTournament(true);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->tournamentGroup.Get()->ownRank, 0);
    EXPECT_FALSE(Shown(v->timeGroup.Get()));
    v->GotoMyTeam();  // the reward shown on the standings row is paid from any tab
    ASSERT_TRUE(Shown(v->claimBtn));
    v->claimBtn.Get()->onClick.Invoke();
    Frames(30);
    EXPECT_EQ(P().Coin(), coin + c.share) << c.members << " " << c.reward;
    EXPECT_EQ(coinEvents, events + (c.share > 0 ? 1 : 0));
    EXPECT_TRUE(Global::IsGetTeamTournament());
    EXPECT_EQ(P().TeamTournamentStarCount(), 0);
    EXPECT_EQ(P().TournamentStarCount(), 77);
    EXPECT_EQ(Global::teamState,
              c.seasonEnd ? TeamTournamentState::TeamChesting : TeamTournamentState::TeamTournamenting);
    EXPECT_EQ(TopPath(), "");
  }
}

TEST_F(TeamTournamentTest, ChestFillsItsBarClaimsOnlyWhenFullAndPaysItsShare) {
  Season(Global::seasonPeriod + 7200);
  Cfg().teamChestStarRequest = 500;
  MyTeam().SetMember(30);
  Cfg().SetTeamChestReward(100);
  // Over the request: the label shows the request, the bar is drawn full.
  auto* v = OpenChest(false);
  ASSERT_TRUE(v);
  EXPECT_EQ(Txt(v->starTxt.Get()), "500/500");
  EXPECT_FLOAT_EQ(v->starProgress.Get()->fillAmount, 1.0f);
  EXPECT_EQ(Txt(v->teamTxt.Get()), MyTeam().TeamNames());
  auto rows = Rows<TeamChestDetail>(v->container.Get());
  ASSERT_EQ(int(rows.size()), 30);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Shown(rows[size_t(i)]->top), i < 3) << i;
    EXPECT_EQ(Shown(rows[size_t(i)]->NoTxt), i >= 3) << i;
  }
  EXPECT_EQ(rows[1]->top.Get()->sprite, "Sprite/medal_2");
  EXPECT_EQ(Txt(rows[3]->NoTxt.Get()), "4");
  ASSERT_TRUE(Shown(v->claimBtn));
  int coin = P().Coin(), events = coinEvents;
  v->claimBtn.Get()->onClick.Invoke();
  Frames(30);
  EXPECT_EQ(P().Coin(), coin + 3);
  EXPECT_EQ(coinEvents, events + 1);
  EXPECT_TRUE(Global::IsGetTeamChest());
  // Opened again: complete, nothing to claim.
  v = OpenChest(Global::IsGetTeamChest());
  EXPECT_EQ(Txt(v->timeTxt.Get()), "Complete");
  EXPECT_FALSE(Shown(v->claimBtn));
  ContextManager::Instance().Pop();
  Frames(30);
  // A share of 0 still tells the home screen; a chest below its request offers no claim.
  Global::SetIsGetTeamChest(false);
  Cfg().SetTeamChestReward(20);
  v = OpenChest(false);
  events = coinEvents;
  v->claimBtn.Get()->onClick.Invoke();
  Frames(30);
  EXPECT_EQ(coinEvents, events + 1);
  EXPECT_EQ(lastCoinEvent, 0);
  Global::SetIsGetTeamChest(false);
  Cfg().teamChestStarRequest = 100'000'000;
  v = OpenChest(false);
  EXPECT_FALSE(Shown(v->claimBtn));
  EXPECT_LT(v->starProgress.Get()->fillAmount, 1.0f);
  v->Claim();
  EXPECT_FALSE(Global::IsGetTeamChest());
}

TEST_F(TeamTournamentTest, TeamStateAfterARestartInTheBreakShowsTheChest) {
  struct Case {
    bool inTeam, seasonEnd, gotTournament, gotChest;
    TeamTournamentState state;
  } cases[] = {
      {true, true, true, false, TeamTournamentState::TeamChesting},
      {true, true, false, true, TeamTournamentState::TeamChesting},
      {true, true, false, false, TeamTournamentState::TeamTournamenting},
      {true, false, true, false, TeamTournamentState::TeamTournamenting},
      {false, true, true, true, TeamTournamentState::TeamTournamenting},
  };
  for (const Case& c : cases) {
    Global::ResetStatics();
    Season(c.seasonEnd ? Global::seasonPeriod + 3600 : 3600);
    P().SetTeamName(c.inTeam ? MyTeam().TeamNames() : "0");
    Global::SetIsGetTeamTournament(c.gotTournament);
    Global::SetIsGetTeamChest(c.gotChest);
    Cfg().SetGameStartTime(kCycle);  // not a first start
    auto* g = engine::GameObject::Create("Global");
    g->AddComponent<Global>();
    Frames(1);
    EXPECT_EQ(Global::teamState, c.state) << c.inTeam << c.seasonEnd << c.gotTournament << c.gotChest;
    engine::Destroy(g);
    Frames(1);
  }
}

TEST_F(TeamTournamentTest, ClaimsAfterANewSeasonBeganPayWhatWasShownAndSetNothingOfIt) {
  Season(Global::seasonPeriod + 3600);
  MyTeam().SetMember(25);
  P().SetTeamTournamentStarCount(10'000'000);
  Row(0).SetRewardCoinCount(1000);
  Cfg().teamChestStarRequest = 100;
  Cfg().SetTeamChestReward(250);
  auto* t = OpenTournament(true);
  ASSERT_TRUE(t);
  int coin = P().Coin();
  // The break ends while the dialog stays open; the new season starts with 0 team stars.
  Clock(kCycle + Global::kWholeSeason + 5);
  Cfg().SetStartTime(kCycle + Global::kWholeSeason + 5);
  P().SetTeamTournamentStarCount(12);
  t->claimBtn.Get()->onClick.Invoke();
  Frames(30);
  EXPECT_EQ(P().Coin(), coin + 40) << "the shown place 1 of 1000 coins, shared by 25";
  EXPECT_FALSE(Global::IsGetTeamTournament());
  EXPECT_EQ(P().TeamTournamentStarCount(), 12) << "the new season's team stars stay";
  EXPECT_EQ(Global::teamState, TeamTournamentState::TeamTournamenting);
  // The chest, opened full in the old season, claimed in the new one.
  Cfg().SetStartTime(kCycle);
  Season(Global::seasonPeriod + 3600);
  auto* c = OpenChest(false);
  ASSERT_TRUE(Shown(c->claimBtn));
  Cfg().SetStartTime(kCycle + Global::kWholeSeason + 5);
  coin = P().Coin();
  c->claimBtn.Get()->onClick.Invoke();
  Frames(30);
  EXPECT_EQ(P().Coin(), coin + 10);
  EXPECT_FALSE(Global::IsGetTeamChest());
}

TEST_F(TeamTournamentTest, BadValuesGiveSaneResults) {
  engine::log::Capture log;
  Season(Global::seasonPeriod + 60);
  // No members: the share is 0, nothing divides by zero.
  MyTeam().SetMember(0);
  P().SetTeamTournamentStarCount(10'000'000);
  int coin = P().Coin();
  auto* v = OpenTournament(true);
  v->claimBtn.Get()->onClick.Invoke();
  Frames(30);
  EXPECT_EQ(P().Coin(), coin);
  EXPECT_TRUE(log.Contains("its share is 0"));
  // A team name no team row has: rivals only, no member rows, nothing paid.
  Global::SetIsGetTeamTournament(false);
  P().SetTeamName("Nobody's Team");
  v = OpenTournament(true);
  EXPECT_EQ(OwnRow(Teams(v)), -1);
  EXPECT_EQ(int(Teams(v).size()), Rivals());
  v->GotoMyTeam();
  EXPECT_TRUE(Rows<TeamTournamentMemberDetail>(v->teamGroup.Get()->container.Get()).empty());
  v->claimBtn.Get()->onClick.Invoke();
  Frames(30);
  EXPECT_EQ(P().Coin(), coin);
  EXPECT_TRUE(log.Contains("no team row named"));
  // A chest that asks for nothing is full; a negative reward pays 0.
  JoinTeam(0, 20);
  Cfg().teamChestStarRequest = 0;
  Cfg().SetTeamChestReward(-300);
  auto* c = OpenChest(false);
  EXPECT_TRUE(Shown(c->claimBtn));
  EXPECT_FLOAT_EQ(c->starProgress.Get()->fillAmount, 1.0f);
  c->claimBtn.Get()->onClick.Invoke();
  Frames(30);
  EXPECT_EQ(P().Coin(), coin);
  EXPECT_TRUE(log.Contains("counts as full"));
  // The clock set back before the season: no hours, the team stars are the player's only.
  Clock(kCycle - 3 * 3600);
  P().SetTeamTournamentStarCount(5);
  EXPECT_EQ(SocialInfoSpawnUtils::GetTeamStar(MyTeam().TeamNames()), 5);
  // An empty rival name from a refresh is generated again; a missing icon shows the neutral one.
  Row(1).SetTeamName("");
  Row(2).SetIcon("404");
  v = OpenTournament(false);
  EXPECT_NE(Row(1).TeamName(), "");
  bool neutral = false;
  for (auto* r : Teams(v)) neutral |= r->teamIcon.Get()->sprite == "Sprite/team_neutral";
  EXPECT_TRUE(neutral);
}

}  // namespace
