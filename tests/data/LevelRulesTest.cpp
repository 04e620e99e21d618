// Level rows, standard times, pair types, chests and nationalities over the design tables.
#include "support/DataTestSupport.h"
#include "data/LevelRules.h"

TEST(LevelRowTest, RowsCycleAndNeverLeaveTheTable) {
  struct Case {
    int s, R, n;
  };
  const Case cases[] = {
      {0, 100, 0},   {99, 100, 99},   {100, 100, 11}, {101, 100, 12}, {188, 100, 99},
      {189, 100, 11},  // (s mod R) + 11 = 100 lies past the end: wraps into 11..99
      {199, 100, 21}, {200, 100, 11}, {-3, 100, 0},   {450, 200, 61},
  };
  for (auto& c : cases) EXPECT_EQ(LevelRules::LevelRow(c.s, c.R), c.n) << c.s;
  for (int s = 0; s < 5000; ++s) {
    int n = LevelRules::LevelRow(s, 200);
    ASSERT_TRUE(n >= 0 && n < 200) << s;
  }
}

TEST(NationalityTest, LanguagesMapToTheFiftyCountries) {
  EXPECT_EQ(Nationality::FromLanguage("en"), 1);
  EXPECT_EQ(Nationality::FromLanguage("zh_CN.UTF-8"), 2);
  EXPECT_EQ(Nationality::FromLanguage("iw"), Nationality::FromLanguage("he"));
  EXPECT_EQ(Nationality::FromLanguage("xx"), 1);
  std::set<std::string> names;
  for (int i = 1; i <= 50; ++i) {
    EXPECT_EQ(Nationality::FromLanguage(Nationality::LanguageOf(i)), i);
    names.insert(Nationality::CountryName(i));
  }
  EXPECT_EQ(names.size(), 50u);
  EXPECT_STREQ(Nationality::CountryName(51), "");
}

class LevelRulesTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(LoadDesign());
  }
};

TEST_F(LevelRulesTest, DesignTablesArePlayable) {
  auto& gd = GameData::Instance();
  ASSERT_GE(gd.stageDataList.size(), 200u);
  EXPECT_LE(gd.stageDataList[0]->itemCount, 5);
  // Pair counts and times rise gently: no level jumps by more than a few pairs.
  for (size_t n = 1; n < 10; ++n) {
    EXPECT_GE(gd.stageDataList[n]->itemCount, gd.stageDataList[n - 1]->itemCount - 2);
    EXPECT_GE(LevelRules::StandardLevelTime(static_cast<int>(n)), 60);
  }
  auto& g = *gd.globalConfigDataList[0];
  EXPECT_EQ(LevelRules::StandardLevelTime(19), g.initialTime144);
  EXPECT_EQ(LevelRules::StandardLevelTime(21), g.initialTime108);
  EXPECT_EQ(LevelRules::StandardLevelTime(20), g.initialTime72);
  EXPECT_EQ(LevelRules::StandardLevelTime(3), gd.stageDataList[3]->time);
  // 96 item types, the first 16 unlocked.
  ASSERT_GE(gd.itemTypeList.size(), 96u);
  for (size_t i = 0; i < gd.itemTypeList.size(); ++i) EXPECT_EQ(gd.itemTypeList[i]->UnlockValue(), i < 16 ? 1 : 0);
  // Boosters: Tips, Ice, Magnet, Timer with names, prices and descriptions.
  for (auto& d : gd.daojuDataList) {
    EXPECT_FALSE(d->name.empty());
    EXPECT_GT(d->daojuPrice, 0);
    EXPECT_FALSE(d->daojuIntroduce.empty());
  }
}

TEST_F(LevelRulesTest, PairTypesReuseUnlockedTypesAndCollectionsShrinkAtTheEnd) {
  auto types = LevelRules::PairTypes(20);
  ASSERT_EQ(types.size(), 20u);  // 20 pairs with 16 unlocked types: the level keeps its size
  EXPECT_EQ(types[15], 15);
  EXPECT_EQ(types[16], 0);
  auto& gd = GameData::Instance();
  EXPECT_EQ(LevelRules::NextLockedItemTypes(), (std::vector<int>{16, 17, 18, 19, 20, 21, 22, 23}));
  for (size_t i = 0; i + 3 < gd.itemTypeList.size(); ++i) gd.itemTypeList[i]->SetUnlockValue(1);
  EXPECT_EQ(LevelRules::NextLockedItemTypes().size(), 3u);
}

TEST_F(LevelRulesTest, LevelChestsGoOnPastTheLastRow) {
  auto& rows = GameData::Instance().levelChestDataList;
  int last = static_cast<int>(rows.size()) - 1;
  int step = rows[static_cast<size_t>(last)]->levelPass - rows[static_cast<size_t>(last - 1)]->levelPass;
  EXPECT_EQ(LevelRules::LevelChestPass(0), rows[0]->levelPass);
  EXPECT_EQ(LevelRules::LevelChestPass(last + 1), rows[static_cast<size_t>(last)]->levelPass + step);
  EXPECT_GT(LevelRules::LevelChestPass(last + 2), LevelRules::LevelChestPass(last + 1));
  // Every reachable level row has its unlock points.
  for (int s = 1; s < 1000; ++s) EXPECT_GT(LevelRules::UnlockPointsAfterWin(s), 0) << s;
}
