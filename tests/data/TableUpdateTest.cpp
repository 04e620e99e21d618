// Refresh and import bodies: checked as a whole, applied row by row through the setters.
#include <nlohmann/json.hpp>

#include <map>

#include "support/DataTestSupport.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "frame/GameHooks.h"

class TableUpdateTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(LoadDesign());
  }
  std::vector<std::string> AskNames() {
    std::vector<std::string> v;
    for (auto& r : GameData::Instance().askLivesList) v.push_back(r->PlayerName());
    return v;
  }
};

TEST_F(TableUpdateTest, BodiesThatFailChangeNothing) {
  auto& gd = GameData::Instance();
  auto before = AskNames();
  const char* bodies[] = {
      "",                                               // no body
      "[]",                                             // nothing to apply
      "not json",
      "{\"PlayerName\":\"Ann\"}",                       // not an array
      "[{\"PlayerName\":\"Ann\"},7]",                   // an element that is not an object
      "[{\"PlayerName\":\"Ann\"},{\"PlayerName\":5}]",  // a wrong type in a later element
      "[{\"PlayerName\":\"Ann\"",                       // truncated
  };
  for (const char* b : bodies) {
    AskLivesManager::DeserializeObject(b);
    EXPECT_EQ(AskNames(), before) << b;
  }
  // Team member arrays must stay as long as the team table; counts stay within 0..50.
  std::string rows = "[";
  for (int i = 0; i < 50; ++i) rows += std::string(i ? "," : "") + "{\"Helped\":[1,2]}";
  rows += "]";
  auto helped = gd.teamMemberList[0]->Helped();
  EXPECT_FALSE(TeamMemberManager::DeserializeObject(rows));
  EXPECT_EQ(gd.teamMemberList[0]->Helped(), helped);
  EXPECT_FALSE(TeamManager::DeserializeObject("[{\"Member\":51}]"));
  EXPECT_FALSE(TeamManager::DeserializeObject("[{\"Member\":1e12}]"));
  EXPECT_EQ(gd.teamList[0]->Member(), 0);
}

TEST_F(TableUpdateTest, ShortAndLongBodiesAndMissingKeys) {
  auto& gd = GameData::Instance();
  ASSERT_EQ(gd.askLivesList.size(), 5u);
  // Keys match without regard to case; rows past the body keep their values.
  EXPECT_TRUE(AskLivesManager::DeserializeObject("[{\"playername\":\"Ann\"},{\"PLAYERNAME\":\"Bo\"},{}]"));
  EXPECT_EQ(AskNames(), (std::vector<std::string>{"Ann", "Bo", "0", "0", "0"}));
  EXPECT_EQ(ReadText(RecordFile("AskLives_1")), "{\"playerName\":\"Bo\"}");
  // More elements than rows: every row is set, the rest is ignored.
  std::string longBody = "[";
  for (int i = 0; i < 8; ++i) longBody += std::string(i ? "," : "") + "{\"PlayerName\":\"P" + std::to_string(i) + "\"}";
  longBody += "]";
  EXPECT_TRUE(AskLivesManager::DeserializeObject(longBody));
  EXPECT_EQ(AskNames(), (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4"}));
  // A missing key leaves its column alone (GameStartTime is the player's first-start mark).
  gd.globalConfigDataList[0]->SetGameStartTime(1234);
  EXPECT_TRUE(GlobalConfigDataManager::DeserializeObject("[{\"ComboTimeLimit\":4.5,\"Star\":2}]"));
  EXPECT_EQ(gd.globalConfigDataList[0]->GameStartTime(), 1234);
  EXPECT_FLOAT_EQ(gd.globalConfigDataList[0]->ComboTimeLimit(), 4.5f);
  EXPECT_EQ(gd.globalConfigDataList[0]->Star(), 2);
}

TEST_F(TableUpdateTest, ExportImportRoundTripSavesEachRowOnce) {
  auto& gd = GameData::Instance();
  auto& p = *gd.profileList[0];
  p.SetCoin(900);
  p.SetPlayerName("Zoë \"Z\" O'Neil");
  gd.claimTimerDataDictionary.at("energy")->SetTriggerTimes(7);
  std::string exported = gd.ReadStorageJson();
  auto j = nlohmann::json::parse(exported);
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 5u);
  for (auto& part : j) ASSERT_TRUE(nlohmann::json::parse(part.get<std::string>()).is_array());

  int exportedVersion = p.Version();
  p.SetCoin(1);
  p.SetPlayerName("other");
  gd.claimTimerDataDictionary.at("energy")->SetTriggerTimes(0);
  ASSERT_TRUE(gd.WriteStorageJson(exported));
  EXPECT_EQ(p.Coin(), 900);
  EXPECT_EQ(p.PlayerName(), "Zoë \"Z\" O'Neil");
  EXPECT_EQ(gd.claimTimerDataDictionary.at("energy")->TriggerTimes(), 7);
  // The import writes the profile once (all its columns, then one save), not once per column.
  EXPECT_EQ(p.Version(), exportedVersion + 1);

  // An import that does not parse, or whose fifth part is bad, changes nothing at all.
  int coin = p.Coin();
  auto broken = j;
  broken[4] = "[{\"Count\":\"many\"}]";
  broken[0] = nlohmann::json::parse(broken[0].get<std::string>());  // not a string
  const std::string bad[] = {"['a','b']", "[\"[]\"]", broken.dump(), exported.substr(0, exported.size() / 2)};
  for (auto& b : bad) {
    p.SetCoin(coin);
    int v = p.Version();
    EXPECT_FALSE(gd.WriteStorageJson(b));
    EXPECT_EQ(p.Version(), v);
  }
  auto lateBad = j;
  lateBad[4] = "[{\"Count\":\"many\"}]";
  p.SetCoin(5);
  EXPECT_FALSE(gd.WriteStorageJson(lateBad.dump()));
  EXPECT_EQ(p.Coin(), 5);
}

// Bodies are parsed off the frame thread: the callback that receives one only queues it, and
// the table changes in a later frame. Bodies queued before the tables were rebuilt are dropped.
TEST_F(TableUpdateTest, RefreshBodiesApplyInALaterFrameNotInTheCallback) {
  auto& gd = GameData::Instance();
  struct RestoreFetch {
    std::function<void(const std::string&, VERodo::GameHooks::FetchDone)> saved = VERodo::Hooks().fetchTable;
    ~RestoreFetch() { VERodo::Hooks().fetchTable = saved; }
  } restore;
  std::map<std::string, VERodo::GameHooks::FetchDone> requests;
  VERodo::Hooks().fetchTable = [&](const std::string& url, VERodo::GameHooks::FetchDone done) {
    requests[url.substr(url.rfind('/') + 1)] = std::move(done);
  };
  engine::Config::Set("server_table_url", "http://127.0.0.1:1/tables/");
  gd.StartRefreshes();
  ASSERT_EQ(requests.size(), 16u);
  requests["AskLives.json"](std::string("[{\"PlayerName\":\"Ann\"},{\"PlayerName\":\"Bo\"}]"));
  EXPECT_EQ(AskNames()[0], "0");
  EXPECT_TRUE(PumpUntil([&] { return AskNames()[1] == "Bo"; }));
  EXPECT_EQ(AskNames()[0], "Ann");
  EXPECT_EQ(ReadText(RecordFile("AskLives_0")), "{\"playerName\":\"Ann\"}");

  engine::log::Capture log;
  requests["Team.json"](std::string("[{\"Member\":\"lots\"}]"));
  EXPECT_TRUE(PumpUntil([&] { return log.Contains("Team update rejected"); }));
  EXPECT_EQ(gd.teamList[0]->Member(), 0);

  requests["StageData.json"](std::string("[{\"CorrectData\":7}]"));
  gd.Clear();
  ASSERT_TRUE(LoadDesign());
  PumpUntil([] { return false; }, 0.3);
  EXPECT_NE(gd.stageDataList[0]->CorrectData(), 7);
}
