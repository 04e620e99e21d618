// The star tournament dialog on the real view stack and record files: standings by season
// hour, the stable order, the final rank and its reward, claiming and reopening, the stored
// rival names, a claim across a season change, and bad table values.
#include "social/StarTournamentViews.h"
#include "tournament/SocialFixture.h"

namespace {

class StarTournamentTest : public SocialTest {
 protected:
  void SetUp() override {
    SocialTest::SetUp();
    BareUi();
    P().SetPlayerName("Ann");
    P().SetNationality("7");
  }
  StarTournamentClaimView* Open(bool isEnd) {
    Push<StarTournamentClaimViewContext>(isEnd);
    auto* v = Top<StarTournamentClaimView>();
    EXPECT_TRUE(v) << TopPath();
    return v;
  }
  std::vector<StarTournamentDetail*> Standings(StarTournamentClaimView* v) {
    return Rows<StarTournamentDetail>(v->container.Get());
  }
  // The player's place in the shown rows (0-based), by the highlighted background.
  static int PlayerRow(const std::vector<StarTournamentDetail*>& rows) {
    for (int i = 0; i < int(rows.size()); ++i)
      if (rows[size_t(i)]->bg.Get()->sprite == "Sprite/row_bg_self") return i;
    return -1;
  }
  StarTournament& Row(int i) { return *GameData::Instance().starTournamentList[size_t(i)]; }
  int Rivals() { return int(GameData::Instance().starTournamentList.size()) - 1; }
};

TEST_F(StarTournamentTest, StandingsFollowTheSeasonHoursWithTiesBelowTheRivals) {
  struct Case {
    int64_t into;
    int stars;
    int place;  // expected 0-based place of the player; -1: last
  } cases[] = {
      {1800, 0, -1},  // first hour: everyone 0, the player appended last
      {1800, 1, 0},   // one star leads the first hour
      {0, 0, -1},
  };
  for (const Case& c : cases) {
    Season(c.into);
    P().SetTournamentStarCount(c.stars);
    auto* v = Open(false);
    ASSERT_TRUE(v);
    auto rows = Standings(v);
    ASSERT_EQ(int(rows.size()), Rivals() + 1);
    EXPECT_EQ(PlayerRow(rows), c.place < 0 ? Rivals() : c.place) << c.into << " " << c.stars;
    EXPECT_TRUE(Shown(v->timeGroup.Get()));
    EXPECT_FALSE(Shown(v->rewardGroup.Get()));
    EXPECT_FALSE(Shown(v->claimBtn)) << "no claim while the season runs";
    ContextManager::Instance().Pop();
    Frames(30);
  }
  // Ten hours in: each rival has 10 x its increase; a tie with the best rival puts the player
  // below it.
  Season(10 * 3600 + 59);
  P().SetTournamentStarCount(10 * Row(0).starIncrease);
  auto* v = Open(false);
  auto rows = Standings(v);
  EXPECT_EQ(Txt(rows[0]->starTxt.Get()), std::to_string(10 * Row(0).starIncrease));
  EXPECT_EQ(PlayerRow(rows), 1);
  EXPECT_EQ(Txt(rows[0]->NoTxt.Get()), "1");
  for (size_t i = 1; i + 1 < rows.size(); ++i)
    EXPECT_GE(std::stoi(Txt(rows[i - 1]->starTxt.Get())), std::stoi(Txt(rows[i]->starTxt.Get())));
  // The reward of each place: coins, else tips, else nothing; a flag for every row.
  EXPECT_EQ(rows[0]->rewardIcon.Get()->sprite, "Sprite/Coins");
  EXPECT_EQ(Txt(rows[0]->rewardTxt.Get()), std::to_string(Row(0).rewardCoinCount));
  EXPECT_EQ(rows[4]->rewardIcon.Get()->sprite, "Sprite/Tips");
  EXPECT_FALSE(Shown(rows.back()->rewardIcon));
  EXPECT_EQ(rows[0]->nationality.Get()->sprite.rfind("Sprite/Country/", 0), 0u);
  EXPECT_TRUE(engine::Resources::Resolve(rows[0]->nationality.Get()->sprite, {".png"}));
}

TEST_F(StarTournamentTest, ClaimPaysThePlaceOnceAndReopensInTheRunningMode) {
  struct Case {
    int place;  // the player's final place, made by the stars
    int coins, tips;
    const char* button;
  };
  Season(Global::seasonPeriod + 3600);  // an hour into the break: every rival at 97 hours
  long long h = Global::SeasonTime() / 3600;
  std::vector<Case> cases = {{0, Row(0).rewardCoinCount, Row(0).rewardTipsCount, "Claim"},
                             {4, 0, Row(4).rewardTipsCount, "Claim"},
                             {Rivals(), 0, 0, "Next"}};
  for (const Case& c : cases) {
    Global::SetIsGetStarTournament(false);
    // Just above the rival at the place (or below every rival for the last place).
    int stars = c.place == 0 ? int(h * Row(0).starIncrease) + 1
                : c.place >= Rivals() ? 0
                                      : int(h * Row(c.place).starIncrease) + 1;
    P().SetTournamentStarCount(stars);
    int coin = P().Coin(), tipsBefore = P().TipsCount(), events = coinEvents;
    engine::log::Capture log;
    auto* v = Open(true);
    ASSERT_TRUE(v);
    EXPECT_TRUE(log.Contains("目前：赛季结束,奖励未领"));
    EXPECT_EQ(v->rank, c.place);
    EXPECT_EQ(Txt(v->rankTxt.Get()), "Rank #" + std::to_string(c.place + 1));
    EXPECT_EQ(Txt(v->onlyRankTxt.Get()), "Rank #" + std::to_string(c.place + 1));
    EXPECT_EQ(Txt(v->btnTxt.Get()), c.button);
    EXPECT_EQ(Shown(v->hasRewardGroup.Get()), std::string(c.button) == "Claim");
    EXPECT_EQ(Shown(v->notRewardGroup.Get()), std::string(c.button) == "Next");
    EXPECT_FALSE(Shown(v->timeGroup.Get()));
    ASSERT_TRUE(Shown(v->claimBtn));
    v->claimBtn.Get()->onClick.Invoke();
    v->claimBtn.Get()->onClick.Invoke();  // a second tap on the closing dialog pays nothing
    Frames(30);
    EXPECT_EQ(P().Coin(), coin + c.coins);
    EXPECT_EQ(P().TipsCount(), tipsBefore + c.tips);
    EXPECT_EQ(coinEvents, events + 1);
    EXPECT_EQ(lastCoinEvent, c.coins);
    EXPECT_TRUE(Global::IsGetStarTournament());
    EXPECT_EQ(Record("Profile_0").value("getStarTour", -1), 1);
    EXPECT_EQ(TopPath(), "");
  }
  // Reopened before the next season (as the play page does): the standings with the time.
  auto* v = Open(Global::IsSeasonEnd() && !Global::IsGetStarTournament());
  EXPECT_TRUE(Shown(v->timeGroup.Get()));
  EXPECT_FALSE(Shown(v->rewardGroup.Get()));
  EXPECT_EQ(int(Standings(v).size()), Rivals() + 1);
}

TEST_F(StarTournamentTest, RivalNamesAndCountriesSurviveARestartAndEmptyNamesAreGenerated) {
  Season(7200);
  auto* v = Open(false);
  ASSERT_TRUE(v);
  std::vector<std::string> names, countries;
  for (int i = 0; i < Rivals(); ++i) {
    names.push_back(Row(i).PlayerName());
    countries.push_back(Row(i).Nationality());
    EXPECT_FALSE(names.back() == "0" || names.back().empty());
  }
  EXPECT_EQ(Row(Rivals()).PlayerName(), "0") << "the last row is never a rival";
  ContextManager::Instance().Pop();
  Frames(30);
  LoadTables();  // a restart over the same record files
  Season(7200);
  EXPECT_EQ(Record("StarTournament_2").value("playerName", ""), names[2]);
  for (int i = 0; i < Rivals(); ++i) {
    EXPECT_EQ(Row(i).PlayerName(), names[size_t(i)]);
    EXPECT_EQ(Row(i).Nationality(), countries[size_t(i)]);
  }
  // An emptied name counts as not generated.
  Row(3).SetPlayerName("");
  v = Open(false);
  EXPECT_FALSE(Row(3).PlayerName().empty() || Row(3).PlayerName() == "0");
  EXPECT_EQ(Row(4).PlayerName(), names[4]);
}

TEST_F(StarTournamentTest, AClaimAfterANewSeasonBeganPaysWhatWasShownAndMarksNothing) {
  Season(Global::seasonPeriod + 3600);
  P().SetTournamentStarCount(1'000'000);
  auto* v = Open(true);
  ASSERT_TRUE(v);
  ASSERT_EQ(v->rank, 0);
  int coin = P().Coin();
  // The break ends while the dialog stays open.
  Clock(kCycle + Global::kWholeSeason + 5);
  Cfg().SetStartTime(kCycle + Global::kWholeSeason + 5);
  v->claimBtn.Get()->onClick.Invoke();
  Frames(30);
  EXPECT_EQ(P().Coin(), coin + Row(0).rewardCoinCount);
  EXPECT_FALSE(Global::IsGetStarTournament()) << "the new season is not marked claimed";
}

TEST_F(StarTournamentTest, BadValuesGiveSaneRows) {
  engine::log::Capture log;
  // The clock before the season's start: every rival at 0, the player with a star leads.
  Clock(kCycle - 7200);
  Cfg().SetStartTime(kCycle);
  P().SetTournamentStarCount(1);
  P().SetNationality("999");  // no such flag
  Row(0).rewardCoinCount = -50;
  auto* v = Open(true);
  ASSERT_TRUE(v);
  auto rows = Standings(v);
  EXPECT_EQ(PlayerRow(rows), 0);
  EXPECT_EQ(Txt(rows[1]->starTxt.Get()), "0");
  EXPECT_EQ(rows[0]->nationality.Get()->sprite, "Sprite/flag_neutral");
  EXPECT_TRUE(log.Contains("SOCIAL:"));
  // Place 1 with a negative coin reward pays its tips or nothing, never a negative amount.
  int coin = P().Coin();
  v->claimBtn.Get()->onClick.Invoke();
  Frames(30);
  EXPECT_EQ(P().Coin(), coin);
  EXPECT_TRUE(log.Contains("it pays 0"));
}

}  // namespace
