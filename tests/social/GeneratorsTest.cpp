// Generated people and teams: the name generator's draws, countries, the population pass on
// real record files, and the member orders.
#include <gtest/gtest.h>

#include <set>

#include "engine/storage/Storage.h"
#include "home/state/TimeManager.h"
#include "engine/platform/NativeHost.h"
#include "engine/scene/GameObject.h"
#include "services/Extensions.h"
#include "services/Utility.h"
#include "social/FriendsPart.h"
#include "social/SocialFixture.h"
#include "social/SocialInfoSpawnUtils.h"
#include "social/SocialTypes.h"
#include "social/TeamPartManager.h"
#include "social/TeamPopulation.h"

namespace {
// List positions: first consonants "s"=0 "t"=4, second "sh"=0, middle "x"=0, vowels "a"=0
// "e"=5 "ee"=24.
constexpr int kFirst = 21, kSecond = 16, kMiddle = 23, kVowels = 36;
double B(int b) { return (b + 0.5) / 1000.0; }
}  // namespace

TEST(GenerateSurname, ScriptedDraws) {
  auto P = [](int k, int n) { return (k + 0.5) / n; };
  struct Case {
    const char* what;
    std::vector<double> draws;
    const char* name;
  } cases[] = {
      // Two short syllables: 4 letters, the length test never stops the loop; the last band
      // makes a 4-letter word a "Mc" name.
      {"Mc for four letters", {P(0, 13), B(0), P(0, kFirst), P(0, kVowels), B(0), P(4, kFirst), P(0, kVowels), B(900)},
       "McSata"},
      // b 800 at the first syllable takes the second list ("sh"), never a middle cluster; the
      // second syllable takes the cluster "x". Five letters: c 0 stops; e 0 + 50: no ending.
      {"no cluster first", {P(0, 13), B(800), P(0, kSecond), P(0, kVowels), B(800), P(0, kMiddle), P(0, kVowels), B(0), B(0)},
       "Shaxa"},
      {"ez", {P(0, 13), B(800), P(0, kSecond), P(0, kVowels), B(800), P(0, kMiddle), P(0, kVowels), B(0), B(850)},
       "Shaxaez"},
      {"ski band", {P(0, 13), B(800), P(0, kSecond), P(0, kVowels), B(800), P(0, kMiddle), P(0, kVowels), B(0), B(780)},
       "Shaxaski"},
      {"son band", {P(0, 13), B(800), P(0, kSecond), P(0, kVowels), B(800), P(0, kMiddle), P(0, kVowels), B(0), B(800)},
       "Shaxason"},
      {"first-consonant ending",
       {P(0, 13), B(800), P(0, kSecond), P(0, kVowels), B(800), P(0, kMiddle), P(0, kVowels), B(0), B(400), P(4, kFirst)},
       "Shaxat"},
      // Three syllables ending in "e" (6 letters): the soft ending turns "ez" into "Mc".
      {"soft ending", {P(6, 13), B(0), P(0, kFirst), P(0, kVowels), B(0), P(4, kFirst), P(0, kVowels), B(0), P(4, kFirst),
                       P(5, kVowels), B(0), B(850)},
       "McSatate"},
      // Seven letters: pushed down by 175, so 900 takes a first consonant, not "ez".
      {"long words pushed down",
       {P(6, 13), B(0), P(0, kFirst), P(24, kVowels), B(0), P(4, kFirst), P(0, kVowels), B(900), B(0), P(0, kFirst),
        P(0, kVowels), B(0), B(900), P(0, kFirst)},
       "Seetasas"},
  };
  for (auto& c : cases) {
    engine::Random::FeedSequence(c.draws);
    EXPECT_EQ(Utility::GenerateSurname(), c.name) << c.what;
  }
  engine::Random::ClearSequence();
  engine::Random::Seed(7);
  for (int i = 0; i < 200; ++i) {
    std::string n = Utility::GenerateSurname();
    ASSERT_FALSE(n.empty());
    EXPECT_TRUE(n[0] >= 'A' && n[0] <= 'Z') << n;
  }
}

TEST_F(SocialTest, CountriesWithoutRepeatsAreDistinct) {
  for (int round = 0; round < 3; ++round) {
    SocialInfoSpawnUtils::ResetRepeat();
    std::set<std::string> seen;
    for (int i = 0; i < 6; ++i) seen.insert(SocialInfoSpawnUtils::GenerateNationality(false));
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(SocialInfoSpawnUtils::selectNationality.size(), 6u);
  }
  // A repeat is drawn again: 1, then 1 again (redrawn) and 26.
  SocialInfoSpawnUtils::ResetRepeat();
  engine::Random::FeedSequence({0.0, 0.0, 0.5});
  EXPECT_EQ(SocialInfoSpawnUtils::GenerateNationality(false), "1");
  EXPECT_EQ(SocialInfoSpawnUtils::GenerateNationality(false), "26");
  EXPECT_EQ(SocialInfoSpawnUtils::GenerateNationality(true), "1");
  // All fifty handed out without a reset: a new round instead of an endless draw.
  engine::Random::ClearSequence();
  SocialInfoSpawnUtils::ResetRepeat();
  for (int i = 0; i < 51; ++i) SocialInfoSpawnUtils::GenerateNationality(false);
  EXPECT_EQ(SocialInfoSpawnUtils::selectNationality.size(), 1u);
}

TEST_F(SocialTest, RankGeneratorsDrawInFieldOrder) {
  // Row 9 of PlayerTop is 3000 - 9 * 95 = 2145; of TeamRankTop 12000 - 9 * 480 = 7680.
  engine::Random::FeedSequence({0.0});
  EXPECT_EQ(SocialInfoSpawnUtils::GetPlayerRankCountryLevel(2), 2145 - 2 * 25);
  EXPECT_EQ(SocialInfoSpawnUtils::GetTeamRankCountryTopLevel(1), 7680 - 250);
  RankTeamData t = SocialInfoSpawnUtils::GenerateRankTeamInfo(4, 99);
  EXPECT_EQ(t.teamIcon, "1");
  EXPECT_EQ(t.level, 99);
  EXPECT_TRUE(t.nationality.empty());
  P().SetNationality("17");
  RankTeamData c = SocialInfoSpawnUtils::GenerateCountryRankTeamInfo(3);
  EXPECT_EQ(c.nationality, "17");
  EXPECT_EQ(c.level, 7680 - 3 * 250);
  RankPlayerData top = SocialInfoSpawnUtils::GenerateCountryRankTopInfo(0, "17");
  EXPECT_EQ(top.No, 1);
  EXPECT_EQ(top.level, 2145 - 25);
  RankPlayerData w = SocialInfoSpawnUtils::GenerateWorldRankInfo(12, 300, true);
  EXPECT_EQ(w.No, 12);
  EXPECT_EQ(w.nationality, "1");
  EXPECT_EQ(w.level, 300);
  UserInfo u = SocialInfoSpawnUtils::GenerateUserInfo();
  EXPECT_EQ(u.nationality, "1");
  EXPECT_EQ(u.tag, UserTag::Machine);
  EXPECT_FALSE(SocialInfoSpawnUtils::GenerateStarTeamInfo().teamName.empty());
}

TEST_F(SocialTest, PopulationFillsEachMarkerOnce) {
  // A coefficient of 3.0 (the top end) and every draw at its top: Close teams of 49.
  MemberRow(0).SetMemberLevel(7);
  const std::string lastTeam = Record("Team_29");
  engine::Random::FeedSequence({std::nextafter(1.0, 0.0)});
  EXPECT_EQ(TeamPopulation::GenerateTeamData(), TeamCount() - 1);
  engine::Random::ClearSequence();
  for (int i = 0; i + 1 < TeamCount(); ++i) {
    EXPECT_EQ(TeamRow(i).Type(), 1);
    EXPECT_EQ(TeamRow(i).NeededLevel(), 5000);
    EXPECT_EQ(TeamRow(i).Member(), 49);
    EXPECT_EQ(TeamRow(i).Icon(), "50");
  }
  EXPECT_EQ(MemberRow(0).MemberLevels()[0], 21);
  EXPECT_EQ(MemberRow(0).MemberLevels()[28], 21);
  EXPECT_EQ(MemberRow(0).LivesGot()[3], 4);
  EXPECT_NE(MemberRow(48).MemberName()[5], "0");
  EXPECT_EQ(MemberRow(49).MemberName()[5], "0");  // the player's slot stays free
  EXPECT_EQ(TeamRow(TeamCount() - 1).Type(), -1);
  EXPECT_EQ(Record("Team_29"), lastTeam);
  EXPECT_NE(Record("TeamMember_0").find("21"), std::string::npos);

  // A second pass writes nothing.
  engine::Storage::Flush();
  const std::string member0 = Record("TeamMember_0");
  EXPECT_EQ(TeamPopulation::GenerateTeamData(), 0);
  EXPECT_EQ(engine::Storage::QueuedCount(), 0u);
  EXPECT_EQ(Record("TeamMember_0"), member0);
}

TEST_F(SocialTest, PopulationAtTheLowEndAndAfterARestart) {
  MemberRow(0).SetMemberLevel(7);
  engine::Random::FeedSequence({0.0});
  TeamPopulation::GenerateTeamData();
  engine::Random::ClearSequence();
  EXPECT_EQ(TeamRow(0).Type(), 0);
  EXPECT_EQ(TeamRow(0).NeededLevel(), 0);
  EXPECT_EQ(TeamRow(0).Member(), 20);
  EXPECT_EQ(MemberRow(0).MemberLevels()[0], 7);
  EXPECT_EQ(MemberRow(20).MemberName()[0], "0");  // only the 20 members
  const std::string name = MemberRow(3).MemberName()[2];
  // The next start reads the generated rows back: nothing is generated again.
  GameData::Instance().Clear();
  ASSERT_TRUE(LoadDesign());
  EXPECT_EQ(TeamPopulation::GenerateTeamData(), 0);
  EXPECT_EQ(MemberRow(3).MemberName()[2], name);
}

TEST_F(SocialTest, RankedPoolFillsNamesOnly) {
  P().SetNationality("9");
  engine::Random::Seed(3);
  int n = TeamPopulation::GenerateRankTeamData();
  auto& rank = GameData::Instance().rankTeamList;
  EXPECT_EQ(n, static_cast<int>(rank.size()) - 1);
  int mine = 0;
  for (size_t i = 0; i + 1 < rank.size(); ++i) {
    EXPECT_NE(rank[i]->TeamNames(), "0");
    EXPECT_GE(rank[i]->Member(), 20);
    mine += rank[i]->Nationality() == "9";
  }
  EXPECT_GT(mine, 3);
  EXPECT_EQ(rank.back()->TeamNames(), "0");
  auto& members = GameData::Instance().rankTeamMemberList;
  EXPECT_NE(members[0]->MemberName()[0], "0");
  EXPECT_EQ(TeamPopulation::GenerateRankTeamData(), 0);
}

TEST_F(SocialTest, MemberOrdersAreStableAndStayInMemory) {
  engine::Random::Seed(11);
  TeamPopulation::GenerateTeamData();
  engine::Storage::Flush();
  const Team& team = TeamRow(0);
  const std::string row49 = Record("TeamMember_49");
  P().SetStageCount(9);
  // Two rows of the same level keep table order.
  auto levels = MemberRow(1).MemberLevels();
  levels[0] = MemberRow(2).MemberLevels()[0];
  MemberRow(1).SetMemberLevels(levels);
  auto byLevel = TeamPartManager::GetLevelMembers(team.TeamNames(), 50);
  ASSERT_EQ(byLevel.size(), 50u);
  for (size_t i = 1; i < byLevel.size(); ++i) {
    int a = byLevel[i - 1]->MemberLevels()[0], b = byLevel[i]->MemberLevels()[0];
    EXPECT_GE(a, b);
    if (a == b) {
      EXPECT_LT(byLevel[i - 1]->id, byLevel[i]->id);
    }
  }
  EXPECT_EQ(MemberRow(49).MemberLevels()[0], 10);
  EXPECT_EQ(Record("TeamMember_49"), row49);
  EXPECT_EQ(TeamPartManager::GetLevelMembers(team.TeamNames(), 3).size(), 3u);
  EXPECT_TRUE(TeamPartManager::GetLevelMembers("no such team", 5).empty());

  // Five hours into the season: stars are 5 x each row's increase.
  GameData::Instance().globalConfigDataList[0]->SetStartTime(TimeManager::SystemTimeStamp() - 5 * 3600 - 10);
  EXPECT_EQ(TeamPartManager::GetStarMembers(team.TeamNames(), 50)[0]->MemberStarCount()[0], 5 * MemberRow(0).memberStarIncrease);
  P().SetTournamentStarCount(1'000'000);
  auto byStar = TeamPartManager::GetStarMembers(team.TeamNames(), 5);
  ASSERT_EQ(byStar.size(), 5u);
  EXPECT_EQ(byStar[0]->id, 49);
  EXPECT_EQ(Record("TeamMember_49"), row49);
  auto plain = TeamPartManager::GetMembers(team.TeamNames(), 4);
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_EQ(plain[3]->id, 3);
}

TEST_F(SocialTest, UserInfoFromRowsAndProfile) {
  engine::Random::Seed(5);
  TeamPopulation::GenerateTeamData();
  UserInfo mate(MemberRow(2), 4);
  EXPECT_EQ(mate.name, MemberRow(2).MemberName()[4]);
  EXPECT_EQ(mate.team, TeamRow(4).TeamNames());
  EXPECT_EQ(mate.nationality, TeamRow(4).Nationality());
  EXPECT_EQ(mate.tag, UserTag::Machine);
  // A record file's short arrays read as nobody, never past the end.
  auto shortNames = std::vector<std::string>{"Ann"};
  MemberRow(2).SetMemberName(shortNames);
  MemberRow(2).SetMemberLevels({3});
  UserInfo none(MemberRow(2), 4);
  EXPECT_EQ(none.name, "0");
  EXPECT_EQ(none.level, 0);
  // A write into a short array pads it.
  UserInfo self(true);
  P().SetPlayerName("Ann");
  P().SetStageCount(6);
  self = UserInfo(true);
  EXPECT_EQ(self.name, "Ann");
  EXPECT_EQ(self.level, 7);
  EXPECT_EQ(self.tag, UserTag::Player);
  EXPECT_EQ(self.helplife, 0);
  self.SetTeamMember(MemberRow(2), 4);
  EXPECT_EQ(MemberRow(2).MemberName().size(), 5u);
  EXPECT_EQ(MemberRow(2).MemberName()[4], "Ann");
  EXPECT_EQ(MemberRow(2).MemberLevels()[4], 7);
  EXPECT_NE(Record("TeamMember_2").find("Ann"), std::string::npos);
}

TEST_F(SocialTest, FriendsShareReward) {
  auto* go = engine::GameObject::Create("Friends");
  auto* f = go->AddComponent<FriendsPart>();
  P().SetUserId("ABC123");
  P().SetCoin(500);
  f->Init();
  EXPECT_EQ(f->coin, 200);
  f->Share();
  EXPECT_EQ(P().Coin(), 700);
  EXPECT_TRUE(FriendsPart::IsShare());
  EXPECT_NE(ClipboardExtension::LastCopied().find("ABC123"), std::string::npos);
  f->Share();
  EXPECT_EQ(P().Coin(), 700);
  auto toasts = engine::NativeHost::Toasts();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), "已经分享过了");
}

TEST_F(SocialTest, AClockBeforeTheSeasonCountsNoHours) {
  engine::Random::Seed(2);
  TeamPopulation::GenerateTeamData();
  GameData::Instance().globalConfigDataList[0]->SetStartTime(TimeManager::SystemTimeStamp() + 7200);
  P().SetTeamTournamentStarCount(3);
  P().SetTournamentStarCount(0);
  EXPECT_EQ(SocialInfoSpawnUtils::GetTeamStar(TeamRow(0).TeamNames()), 3);
  for (TeamMember* m : TeamPartManager::GetStarMembers(TeamRow(0).TeamNames(), 50)) EXPECT_EQ(m->MemberStarCount()[0], 0);
}
