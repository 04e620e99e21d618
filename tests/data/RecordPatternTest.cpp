// Rows, record files and the bundle's failure paths, over the design tables.
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "support/DataTestSupport.h"
#include "engine/storage/Storage.h"
#include "data/RecordIO.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

TEST(RecordRowTest, CellsParseByColumnType) {
  struct Case {
    const char* row;
    bool ok;
  };
  // StageData: id, itemCount, type, correctData, time, testTime
  const Case cases[] = {
      {"3\t5\t0\t0\t60\t60", true},
      {"  3\t5\t0\t0\t60\t60\r", true},         // the row is trimmed, CR included
      {"3\t+5\t0\t-2\t60\t60", true},           // optional sign
      {"3\t5\t0\t0\t60\t60\textra", true},      // cells past the last column are ignored
      {"3\t5\t0\t0\t60", false},                // a cell too few
      {"3\t5\t0\t0\t60\t", false},              // a trailing empty cell is trimmed away
      {"3\t5.5\t0\t0\t60\t60", false},          // not an integer
      {"3\t5\t0\t0\t60\t99999999999", false},   // outside 32 bits
      {"x\t5\t0\t0\t60\t60", false},            // bad id
  };
  for (const auto& c : cases) {
    StageData r;
    std::string why;
    EXPECT_EQ(data::ParseRow(c.row, r, why), c.ok) << c.row << " " << why;
  }
  StageData r;
  std::string why;
  ASSERT_TRUE(data::ParseRow("3\t+5\t0\t-2\t60\t60", r, why));
  EXPECT_EQ(r.itemCount, 5);
  EXPECT_EQ(r.CorrectData(), -2);
}

TEST(RecordRowTest, TextAndArrayCells) {
  // A text cell keeps its inner spaces; "null" gives an empty array; a bad array fails.
  DaojuData d;
  std::string why;
  ASSERT_TRUE(data::ParseRow("0\t Tips \t0\t3\t100\tMerges one pair.", d, why)) << why;
  EXPECT_EQ(d.name, " Tips ");
  ItemData item;
  ASSERT_TRUE(data::ParseRow("1\t10\tnull", item, why));
  EXPECT_TRUE(item.type.empty());
  ASSERT_TRUE(data::ParseRow("1\t10\t[3,5,8]", item, why));
  EXPECT_EQ(item.type, (std::vector<int>{3, 5, 8}));
  EXPECT_FALSE(data::ParseRow("1\t10\t[3,\"a\"]", item, why));
  EXPECT_FALSE(data::ParseRow("1\t10\t[3,5", item, why));
}

TEST(RecordRowTest, NumbersIgnoreACommaDecimalLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"};
  bool set = false;
  for (const char* n : names) set = set || std::setlocale(LC_ALL, n) != nullptr;
  if (!set) {
    // Build one beside the test when the system has none installed.
    fs::path dir = MakeTempDir("locale");
    std::string cmd = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) {
      setenv("LOCPATH", dir.c_str(), 1);
      set = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
  }
  if (!set) GTEST_SKIP() << "no comma-decimal locale can be installed here";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  ItemType t;
  std::string why;
  EXPECT_TRUE(data::ParseRow("0\t0\t1\t0\t0\t1.25\t0\t0\t0", t, why)) << why;
  EXPECT_FLOAT_EQ(t.scale, 1.25f);
  GlobalConfigData g;
  std::string file = "{\"comboTimeLimit\":6.5}";
  EXPECT_TRUE(data::ReadRecordText(g, file, &why));
  EXPECT_FLOAT_EQ(g.ComboTimeLimit(), 6.5f);
  EXPECT_NE(data::RecordFileText(g).find("\"comboTimeLimit\":6.5"), std::string::npos);
  std::setlocale(LC_ALL, "C");
}

class RecordFileTest : public DataTest {};

TEST_F(RecordFileTest, FirstStartWritesEveryStoredRowAndASecondStartReadsThem) {
  ASSERT_TRUE(LoadDesign());
  auto& gd = GameData::Instance();
  size_t expected = gd.profileList.size() + gd.starTournamentList.size() + gd.teamList.size() +
                    gd.playersList.size() + gd.stageDataList.size() + gd.teamRankTopList.size() +
                    gd.claimTimerDataList.size() + gd.askLivesList.size() + gd.teamMemberList.size() +
                    gd.playerTopList.size() + gd.teamRankTopCountryList.size() + gd.notificationDataList.size() +
                    gd.teamTournamentList.size() + gd.playerTopCountryList.size() + gd.playersCountryList.size() +
                    gd.itemTypeList.size() + gd.daojuDataList.size() + gd.rankTeamMemberList.size() +
                    gd.rankTeamList.size() + gd.teamRankList.size() + gd.globalConfigDataList.size();
  EXPECT_EQ(CountRecordFiles(), static_cast<int>(expected));
  EXPECT_FALSE(fs::exists(RecordFile("ShopData_0")));  // no stored columns, no file
  ASSERT_TRUE(fs::exists(RecordFile("Profile_0")));
  EXPECT_TRUE(fs::exists(RecordFile("ClaimTimerData_energy")));
  // The bundle's version is 0: the first save counts itself.
  EXPECT_EQ(gd.profileList[0]->Version(), 1);
  EXPECT_NE(ReadText(RecordFile("Profile_0")).find("\"version\":1"), std::string::npos);
  EXPECT_EQ(ReadText(RecordFile("AskLives_3")), "{\"playerName\":\"0\"}");

  // Changes persist; fixed columns always come from the bundle.
  gd.profileList[0]->SetCoin(777);
  gd.profileList[0]->SetTeamName("Tab\tand \"quote\"");
  gd.stageDataList[4]->itemCount = 99;
  gd.Clear();
  ASSERT_TRUE(LoadDesign());
  EXPECT_EQ(gd.profileList[0]->Coin(), 777);
  EXPECT_EQ(gd.profileList[0]->TeamName(), "Tab\tand \"quote\"");
  EXPECT_EQ(gd.profileList[0]->Version(), 3);  // two setter saves, read back without saving
  EXPECT_NE(gd.stageDataList[4]->itemCount, 99);
  // The dictionary holds the very same objects as the list.
  EXPECT_EQ(gd.profileDictionary.at(0).get(), gd.profileList[0].get());
  gd.claimTimerDataDictionary.at("energy")->SetPeriod(5);
  auto it = std::find_if(gd.claimTimerDataList.begin(), gd.claimTimerDataList.end(),
                         [](auto& t) { return t->id == "energy"; });
  EXPECT_EQ((*it)->Period(), 5);
}

TEST_F(RecordFileTest, DamagedRecordFilesAreKeptAndMissingKeysKeepBundleValues) {
  ASSERT_TRUE(LoadDesign());
  auto& gd = GameData::Instance();
  int bundleEnergy = gd.profileList[0]->Energy();
  std::string teamName = gd.teamList[0]->TeamNames();
  gd.Clear();
  struct Case {
    const char* file;
    const char* text;
    bool damaged;
  };
  const Case cases[] = {
      {"Team_0", "{}", false},                                        // every column keeps its bundle value
      {"Team_1", "{\"member\":12}", false},                           // only member from the file
      {"Team_2", "garbage", true},
      {"Team_3", "{\"teamNames\":\"Ok\",\"member\":\"12\"}", true},   // one wrong type: nothing from the file
      {"Team_4", "{\"teamNames\":\"Trunc", true},
      {"Profile_0", "[1,2]", true},
  };
  for (auto& c : cases) WriteText(RecordFile(c.file), c.text);
  engine::log::Capture cap;
  ASSERT_TRUE(LoadDesign());
  EXPECT_EQ(gd.teamList[0]->TeamNames(), teamName);
  EXPECT_EQ(gd.teamList[1]->Member(), 12);
  EXPECT_NE(gd.teamList[3]->TeamNames(), "Ok");
  EXPECT_EQ(gd.teamList[3]->Member(), 0);
  EXPECT_EQ(gd.profileList[0]->Energy(), bundleEnergy);
  for (auto& c : cases) {
    fs::path bad = RecordFile(std::string(c.file) + ".bad");
    EXPECT_EQ(fs::exists(bad), c.damaged) << c.file;
    if (c.damaged) {
      EXPECT_EQ(ReadText(bad), c.text);
      EXPECT_TRUE(cap.Contains(RecordFile(c.file).string())) << c.file;
    }
  }
  // The damaged files were replaced by the bundle row.
  EXPECT_NE(ReadText(RecordFile("Team_2")).find("\"teamNames\""), std::string::npos);
}

TEST_F(RecordFileTest, AFailedWriteKeepsTheOldFileAndReportsNoSuccess) {
  ASSERT_TRUE(LoadDesign());
  auto& row = *GameData::Instance().askLivesList[0];
  std::string before = ReadText(RecordFile("AskLives_0"));
  // A directory in the way of the temporary file makes the write fail.
  fs::create_directories(RecordFile("AskLives_0.tmp") / "blocker");
  engine::log::Capture cap;
  row.SetPlayerName("Ann");
  EXPECT_FALSE(engine::Storage::Flush());  // not on disk, and not reported so
  EXPECT_EQ(row.PlayerName(), "Ann");      // the value stays in memory
  EXPECT_TRUE(engine::Storage::IsQueued(RecordFile("AskLives_0")));
  EXPECT_EQ(ReadText(RecordFile("AskLives_0")), before);
  EXPECT_TRUE(cap.Contains(RecordFile("AskLives_0").string()));
  fs::remove_all(RecordFile("AskLives_0.tmp"));
  EXPECT_TRUE(engine::Storage::Flush());
  EXPECT_EQ(ReadText(RecordFile("AskLives_0")), "{\"playerName\":\"Ann\"}");
}

TEST_F(RecordFileTest, DamagedBundlesStopBeforeAnyRecordFileIsTouched) {
  ASSERT_TRUE(LoadDesign());
  auto& gd = GameData::Instance();
  gd.profileList[0]->SetCoin(4242);
  std::string profile = ReadText(RecordFile("Profile_0"));
  int files = CountRecordFiles();
  gd.Clear();
  auto sections = DesignSections();

  auto without = sections;
  without.erase(without.begin() + 5);  // 26 sections
  auto duplicate = sections;
  duplicate[9] += "0\tAnn\n";  // AskLives id 0 twice
  auto badCell = sections;
  badCell[26] = "0\tx\n";  // far too few cells: the last table fails after 26 parsed
  auto shortMembers = sections;
  shortMembers[10] = shortMembers[10].substr(0, shortMembers[10].rfind('\n', shortMembers[10].size() - 2) + 1);
  // What a flipped byte in the enciphered bundle leaves: deciphered garbage in a cell.
  auto garbledId = sections;
  garbledId[9] = "7\x9c\x01S3CRET\tAnn\n" + garbledId[9];
  auto garbledCell = sections;
  ASSERT_EQ(garbledCell[5].rfind("0\t3\t", 0), 0u);
  garbledCell[5].replace(0, 4, "0\tS3CRET\t");

  struct Case {
    const char* what;
    std::string plain;
    const char* reason;
  };
  const Case cases[] = {
      {"26 sections", JoinSections(without), "sections"},
      {"duplicate id", JoinSections(duplicate), "appears twice"},
      {"bad row", JoinSections(badCell), "section 26"},
      {"49 team members", JoinSections(shortMembers), "TeamMember"},
      {"not a bundle", "hello", "sections"},
      {"garbled id", JoinSections(garbledId), "section 9: AskLives line 1: id (cell 0) does not parse"},
      {"garbled cell", JoinSections(garbledCell), "section 5: StageData line 1: column itemCount (cell 1)"},
  };
  for (auto& c : cases) {
    // Empty the folder first to see that nothing at all is written.
    engine::log::Capture cap;
    EXPECT_FALSE(gd.InitFromPlainText(c.plain)) << c.what;
    EXPECT_NE(gd.LastError().find(c.reason), std::string::npos) << c.what << ": " << gd.LastError();
    EXPECT_TRUE(cap.Contains("BUNDLE: ")) << c.what;
    EXPECT_FALSE(cap.Contains("S3CRET")) << c.what << ": the deciphered cell text reached the log";
    EXPECT_EQ(ReadText(RecordFile("Profile_0")), profile) << c.what;
    EXPECT_EQ(CountRecordFiles(), files) << c.what;
    gd.Clear();
  }
  // Not Base64, or not our key: nothing deciphers.
  std::string why;
  EXPECT_FALSE(GameData::DecryptBundle("%%%", why));
  EXPECT_FALSE(GameData::DecryptBundle("QUJDRA==", why));
}

TEST_F(RecordFileTest, ExtraSectionsAndCrlfLineEndsAreHarmless) {
  auto sections = DesignSections();
  for (auto& s : sections) {
    std::string crlf;
    for (char c : s) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    s = crlf;
  }
  sections.push_back("this section is ignored\n");
  ASSERT_TRUE(GameData::Instance().InitFromPlainText(JoinSections(sections))) << GameData::Instance().LastError();
  auto& gd = GameData::Instance();
  EXPECT_EQ(gd.globalConfigDataList[0]->serverTableUrl.back(), '/');
  EXPECT_EQ(gd.claimTimerDataDictionary.count("teammate_answer"), 1u);
}
