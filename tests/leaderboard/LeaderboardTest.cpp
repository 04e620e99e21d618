// The leaderboards page built from its template over real record files: world and country
// tops generated once and read afterwards, the seven self rows and their numbers, the tabs and
// the world/country switch, the nickname and team gates, offline, refreshes from the
// development server, and bad table values.
#include <set>

#include "engine/resources/Resources.h"
#include "home/HomeDialogs.h"
#include "social/RankViews.h"
#include "tournament/SocialFixture.h"

namespace {

class LeaderboardTest : public SocialTest {
 protected:
  void SetUp() override {
    SocialTest::SetUp();
    BareUi();
    Season(3600);
    P().SetNationality("7");
    P().SetPlayerName("Ann");
    P().SetStageCount(20);
  }
  RankGroupManager& Page() {
    if (!page_) {
      engine::GameObject* canvas = UIManager::Instance().Canvas();
      engine::GameObject* g = engine::Resources::Instantiate("Prefab/UI/RankPage", canvas);
      EXPECT_TRUE(g);
      page_ = g->GetComponent<RankGroupManager>();
    }
    return *page_.Get();
  }
  RankView& View() { return *Page().rankView.Get(); }
  RankPlayerPart& Players() { return *View().playerPart.Get(); }
  RankTeamPart& Teams() { return *View().teamPart.Get(); }
  template <class D>
  static std::vector<D*> Shown(std::vector<engine::ObjectRef>& rows) {
    std::vector<D*> out;
    for (auto& r : rows)
      if (r.Get() && r.Get()->activeSelf()) out.push_back(r.Get()->GetComponent<D>());
    return out;
  }
  using SocialTest::Shown;
  PlayerTop& TopRow(int i) { return *GameData::Instance().playerTopList[size_t(i)]; }
  engine::Handle<RankGroupManager> page_;
};

TEST_F(LeaderboardTest, WorldTopsComeFromTheTopTeamsAndKeepTheirLevelsOnLaterVisits) {
  Page().Init();
  ASSERT_TRUE(Shown(View().gameObject()));
  EXPECT_FALSE(Shown(Page().errorView.Get()));
  auto& g = GameData::Instance();
  // The world top teams are stored ranked teams; the i-th top player is the first member of
  // the i-th top team.
  RankTeamMember& first = *g.rankTeamMemberList[0];
  std::vector<std::string> names;
  std::vector<int> levels;
  for (int i = 0; i < 10; ++i) {
    const std::string team = g.teamRankTopList[size_t(i)]->TeamName();
    ASSERT_NE(team, "0");
    const RankTeam* rt = nullptr;
    for (auto& r : g.rankTeamList)
      if (r->TeamNames() == team) rt = r.get();
    ASSERT_TRUE(rt) << team;
    EXPECT_EQ(TopRow(i).PlayerName(), first.MemberName()[size_t(rt->id)]);
    EXPECT_EQ(TopRow(i).TeamName(), team);
    EXPECT_EQ(TopRow(i).PlayerLevel(), first.MemberLevels()[size_t(rt->id)]);
    EXPECT_GT(TopRow(i).PlayerLevel(), 1000);
    names.push_back(TopRow(i).PlayerName());
    levels.push_back(TopRow(i).PlayerLevel());
  }
  auto rows = Shown<RankPlayerDetail>(Players().topDetails);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(Txt(rows[0]->nameTxt.Get()), names[0]);
  EXPECT_TRUE(rows[0]->NoIcon.Get()) << "medal rows";
  EXPECT_EQ(Txt(rows[0]->NoTxt.Get()), "") << "the number only without a medal";
  EXPECT_EQ(Txt(rows[3]->NoTxt.Get()), "4");
  // Later visits (and a restart) read the stored rows: same names, same levels.
  LoadTables();
  page_.Reset();
  Page().Init();
  rows = Shown<RankPlayerDetail>(Players().topDetails);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Txt(rows[size_t(i)]->nameTxt.Get()), names[size_t(i)]);
    EXPECT_EQ(Txt(rows[size_t(i)]->levelTxt.Get()), std::to_string(levels[size_t(i)]));
  }
}

TEST_F(LeaderboardTest, CountryListsWithAndWithoutASharedNationality) {
  auto& g = GameData::Instance();
  // Without a shared country: ten generated rows, levels falling about 30 a place below the
  // tenth world entry (players) and about 300 (teams).
  P().SetNationality("7");
  RankView::GenerateRankTeamData();
  Players().GetWorldTops();
  for (auto& r : g.teamRankTopList) r->SetNationality("8");
  for (auto& r : g.playerTopList) r->SetNationality("8");
  for (auto& r : g.playerTopCountryList) r->SetPlayerName("0");
  for (auto& r : g.teamRankTopCountryList) r->SetTeamName("0");
  auto players = Players().GetCountryTops();
  auto teams = RankTeamPart::GetCountryTops();
  ASSERT_EQ(players.size(), 10u);
  ASSERT_EQ(teams.size(), 10u);
  int tenth = TopRow(9).PlayerLevel(), tenthTeam = g.teamRankTopList[9]->TeamLevel();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(players[size_t(i)].No, i + 1);
    EXPECT_EQ(players[size_t(i)].nationality, "7");
    int fall = tenth - players[size_t(i)].level;
    EXPECT_GE(fall, (i + 1) * 25);
    EXPECT_LE(fall, (i + 1) * 34);
    int teamFall = tenthTeam - teams[size_t(i)].level;
    EXPECT_GE(teamFall, (i + 1) * 250);
    EXPECT_LE(teamFall, (i + 1) * 349);
    EXPECT_GT(players[size_t(i)].level, 0);
  }
  // With shared countries: the world entries of the player's country head the list, renumbered.
  for (auto& r : g.playerTopCountryList) r->SetPlayerName("0");
  TopRow(2).SetNationality("7");
  TopRow(6).SetNationality("7");
  players = Players().GetCountryTops();
  EXPECT_EQ(players[0].name, TopRow(2).PlayerName());
  EXPECT_EQ(players[0].No, 1);
  EXPECT_EQ(players[1].name, TopRow(6).PlayerName());
  EXPECT_EQ(players[1].No, 2);
  EXPECT_EQ(players[2].No, 3);
  // The next visit shows the stored table unchanged.
  auto again = Players().GetCountryTops();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(again[size_t(i)].name, players[size_t(i)].name);
    EXPECT_EQ(again[size_t(i)].level, players[size_t(i)].level);
  }
  EXPECT_EQ(Record("PlayerTopCountry_0").value("playerName", ""), players[0].name);
}

TEST_F(LeaderboardTest, SelfRowsNumbersAndNeighbours) {
  struct Case {
    int stage;
    int lo, hi;
  } cases[] = {{0, 3841000, 3849999}, {1, 3833000, 3841999}, {480, 1000, 9999}, {481, 14, 1999}, {5000, 14, 14}};
  for (const Case& c : cases) {
    P().SetStageCount(c.stage);
    for (int k = 0; k < 20; ++k) {
      int no = Players().GetSelfData().No;
      EXPECT_GE(no, c.lo) << c.stage;
      EXPECT_LE(no, c.hi) << c.stage;
    }
  }
  P().SetStageCount(20);
  auto world = Players().GetSelfWorldParts();
  ASSERT_EQ(world.size(), 7u);
  std::set<std::string> countries;
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(world[size_t(k)].No, world[3].No + k - 3);
    EXPECT_EQ(world[size_t(k)].level, 21);
    if (k != 3) countries.insert(world[size_t(k)].nationality);
  }
  EXPECT_EQ(countries.size(), 6u) << "six different countries";
  EXPECT_EQ(world[3].name, "Ann");
  auto country = Players().GetSelfCountryParts();
  for (auto& d : country) EXPECT_EQ(d.nationality, "7");
  // Teams: the single-precision formula, floored at 14; neighbours offset by TeamRank rows 0..5.
  JoinTeam(0, 25);
  int L = SocialInfoSpawnUtils::GetTeamLevel(P().TeamName());
  for (int k = 0; k < 20; ++k) {
    int no = Teams().GetSelfTeamData().No;
    int base = int(static_cast<float>(L) * -1.75f) + 14250;
    EXPECT_GE(no, std::max(14, base + 1000));
    EXPECT_LE(no, std::max(14, base + 9999));
  }
  EXPECT_EQ(RankTeamPart::GetNo(20000), 14);
  EXPECT_GE(RankTeamPart::GetNo(8714), 14);
  auto teams = Teams().GetSelfWorldParts();
  ASSERT_EQ(teams.size(), 7u);
  auto& offsets = GameData::Instance().teamRankList;
  int ks[] = {0, 1, 2, -1, 3, 4, 5};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(teams[size_t(k)].No, teams[3].No + k - 3);
    if (k != 3) {
      EXPECT_EQ(teams[size_t(k)].level, L + 1 + offsets[size_t(ks[k])]->TeamLevel());
    }
  }
  EXPECT_EQ(teams[3].team, P().TeamName());
}

TEST_F(LeaderboardTest, TabsSwitchAndGatesHideTheSelfRows) {
  engine::log::Capture log;
  // No nickname: the page's prompt asks for one.
  P().SetPlayerName("0");
  Page().InputNickName();
  Frames(2);
  EXPECT_EQ(TopPath(), "View/NickView");
  EXPECT_FALSE(Shown(View().gameObject()));
  // Naming the player rebuilds the page with the self rows at once.
  auto* nick = Top<NickView>();
  ASSERT_TRUE(nick);
  nick->inputField.Get()->SetText("Zed");
  nick->doneBtn.Get()->onClick.Invoke();
  Frames(30);
  ASSERT_TRUE(Shown(View().gameObject()));
  auto self = Shown<RankPlayerDetail>(Players().selfDetails);
  ASSERT_EQ(self.size(), 7u);
  EXPECT_EQ(Txt(self[3]->nameTxt.Get()), "Zed");
  EXPECT_FALSE(Shown(Players().topLine.Get())) << "the separator is on the team tab only";
  // The team tab without a team: tops only.
  View().ChangeState(int(RankState::Teams));
  EXPECT_TRUE(Shown(Teams().gameObject()));
  EXPECT_FALSE(Shown(Players().gameObject()));
  EXPECT_EQ(Shown<RankTeamDetail>(Teams().topDetails).size(), 10u);
  EXPECT_TRUE(Shown<RankTeamDetail>(Teams().selfDetails).empty());
  EXPECT_FALSE(Shown(Teams().topLine.Get()));
  // In a team: the separator and the seven team rows.
  JoinTeam(0, 25);
  View().ChangeState(int(RankState::Teams));
  EXPECT_TRUE(Shown(Teams().topLine.Get()));
  EXPECT_EQ(Shown<RankTeamDetail>(Teams().selfDetails).size(), 7u);
  // The world/country switch logs its side.
  Teams().countryBtn.Get()->onClick.Invoke();
  EXPECT_TRUE(log.Contains("country"));
  EXPECT_EQ(Teams().type, RankType::Country);
  Teams().worldBtn.Get()->onClick.Invoke();
  EXPECT_TRUE(log.Contains("world"));
  // Every row fits in the scroll content.
  engine::ScrollRect* sr = Teams().scrollRect.Get();
  EXPECT_GE(sr->content.Get()->sizeDelta.y, 17 * 118.0f);
  // Offline: the panel only.
  engine::Device::SetOffline(true);
  Page().Init();
  EXPECT_TRUE(Shown(Page().errorView.Get()));
  EXPECT_FALSE(Shown(View().gameObject()));
  EXPECT_FALSE(Shown(Page().nickBtn));
}

TEST_F(LeaderboardTest, RefreshedMarkersAndBadRowsAreGeneratedOrSkipped) {
  engine::log::Capture log;
  Page().Init();
  // The server sends the world top teams with emptied names and a name no ranked team has.
  auto dir = MakeTempDir("tables");
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < 10; ++i)
    rows.push_back({{"TeamName", i == 0 ? "" : i == 1 ? "Ghosts" : GameData::Instance().teamRankTopList[size_t(i)]->TeamName()},
                    {"TeamLevel", 12000 - i * 480}, {"Icon", i == 2 ? "999" : "3"}, {"Nationality", "8"}});
  std::ofstream(dir / "TeamRankTop.json") << rows.dump();
  for (auto& r : GameData::Instance().playerTopList) r->SetPlayerName("0");
  {
    DevServer server(dir);
    ASSERT_FALSE(server.base.empty());
    GameData::Instance().StartRefreshes();
    ASSERT_TRUE(RunUntil([] { return GameData::Instance().teamRankTopList[1]->TeamName() == "Ghosts"; }, 600));
  }
  Page().Init();
  EXPECT_TRUE(log.Contains("is not a ranked team"));
  auto rows2 = Shown<RankPlayerDetail>(Players().topDetails);
  ASSERT_EQ(rows2.size(), 10u);
  EXPECT_NE(Txt(rows2[1]->nameTxt.Get()), "0") << "the player of a missing team is generated";
  View().ChangeState(int(RankState::Teams));
  EXPECT_NE(GameData::Instance().teamRankTopList[0]->TeamName(), "") << "regenerated";
  auto teams = Shown<RankTeamDetail>(Teams().topDetails);
  EXPECT_EQ(teams[2]->teamIcon.Get()->sprite, "Sprite/team_neutral");
}

}  // namespace

namespace {

// The bundle refuses leaderboard tables too short for the page: ten country teams, and the
// ranked pool that the ten top teams are drawn from at an offset of up to 4.
TEST(LeaderboardTables, ShortCountryTeamsOrRankedPoolAreRefused) {
  struct Case {
    int section;
    int rows;
    const char* why;
  } cases[] = {{13, 9, "TeamRankTopCountry has 9 rows"}, {24, 14, "RankTeam has 14 rows"}};
  for (const Case& c : cases) {
    auto sections = DesignSections();
    std::string& s = sections[size_t(c.section)];
    size_t at = 0;
    for (int i = 0; i < c.rows; ++i) at = s.find('\n', at) + 1;
    s = s.substr(0, at);
    ParsedBundle b;
    std::string why;
    EXPECT_FALSE(GameData::ParseBundle(JoinSections(sections), b, why)) << c.why;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  ParsedBundle b;
  std::string why;
  EXPECT_TRUE(GameData::ParseBundle(JoinSections(DesignSections()), b, why)) << why;
}

}  // namespace
