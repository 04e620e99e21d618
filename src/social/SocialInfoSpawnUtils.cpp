#include "social/SocialInfoSpawnUtils.h"

#include <algorithm>

#include "data/Rows.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "home/state/Global.h"
#include "services/Utility.h"
#include "social/SocialRows.h"

namespace {
int R(int lo, int hi) { return engine::Random::Range(lo, hi + 1); }  // lo..hi inclusive
}  // namespace

std::string SocialInfoSpawnUtils::GenerateName() { return Utility::GenerateSurname(); }
std::string SocialInfoSpawnUtils::GenerateTeam() { return Utility::GenerateSurname(); }

std::string SocialInfoSpawnUtils::GenerateNationality(bool canRepeat) {
  int n = R(1, 50);
  if (!canRepeat) {
    // Every country handed out already: a new round rather than a draw that never ends.
    if (selectNationality.size() >= 50) {
      engine::log::Warn("SOCIAL: all 50 countries handed out without a reset; starting over");
      selectNationality.clear();
    }
    while (std::find(selectNationality.begin(), selectNationality.end(), n) != selectNationality.end()) n = R(1, 50);
    selectNationality.push_back(n);
  }
  return std::to_string(n);
}

void SocialInfoSpawnUtils::ResetRepeat() { selectNationality.clear(); }

UserInfo SocialInfoSpawnUtils::GenerateUserInfo(const Team& data) {
  UserInfo u;
  u.name = GenerateName();
  u.team = data.TeamNames();
  return u;
}

UserInfo SocialInfoSpawnUtils::GenerateUserInfo(const RankTeam& data) {
  UserInfo u;
  u.name = GenerateName();
  u.team = data.TeamNames();
  return u;
}

UserInfo SocialInfoSpawnUtils::GenerateUserInfo() {
  UserInfo u;
  u.name = GenerateName();
  u.nationality = GenerateNationality(true);
  u.tag = UserTag::Machine;
  return u;
}

RankPlayerData SocialInfoSpawnUtils::GenerateWorldRankInfo(int NO, int level, bool canRepeatNation) {
  RankPlayerData d;
  d.No = NO;
  d.nationality = GenerateNationality(canRepeatNation);
  d.team = GenerateTeam();
  d.name = GenerateName();
  d.level = level;
  return d;
}

RankPlayerData SocialInfoSpawnUtils::GenerateCountryRankInfo(int NO, int level, const std::string& nationality) {
  RankPlayerData d;
  d.No = NO;
  d.nationality = nationality;
  d.team = GenerateTeam();
  d.name = GenerateName();
  d.level = level;
  return d;
}

RankPlayerData SocialInfoSpawnUtils::GenerateCountryRankTopInfo(int id, const std::string& nationality) {
  RankPlayerData d;
  d.No = id + 1;
  d.nationality = nationality;
  d.team = GenerateTeam();
  d.name = GenerateName();
  d.level = GetPlayerRankCountryLevel(id + 1);
  return d;
}

int SocialInfoSpawnUtils::GetPlayerRankCountryLevel(int No) {
  const auto& top = GameData::Instance().playerTopList;
  int base = 0;
  if (top.size() > 9 && top[9]) base = top[9]->PlayerLevel();
  else engine::log::Warn("SOCIAL: PlayerTop has {} rows, the tenth is missing; its level counts as 0", top.size());
  return base - No * (30 + R(-5, 4));
}

RankTeamData SocialInfoSpawnUtils::GenerateRankTeamInfo(int NO, int level) {
  RankTeamData d;
  d.No = NO;
  d.team = GenerateTeam();
  d.teamIcon = std::to_string(R(1, 50));
  d.level = level;
  return d;
}

RankTeamData SocialInfoSpawnUtils::GenerateCountryRankTeamInfo(int NO) {
  RankTeamData d;
  d.No = NO;
  d.team = GenerateTeam();
  d.teamIcon = std::to_string(R(1, 50));
  d.level = GetTeamRankCountryTopLevel(NO);
  if (Profile* p = tables::ProfileRow()) d.nationality = p->Nationality();
  return d;
}

int SocialInfoSpawnUtils::GetTeamRankCountryTopLevel(int NO) {
  const auto& top = GameData::Instance().teamRankTopList;
  int base = 0;
  if (top.size() > 9 && top[9]) base = top[9]->TeamLevel();
  else engine::log::Warn("SOCIAL: TeamRankTop has {} rows, the tenth is missing; its level counts as 0", top.size());
  return base - NO * (300 + R(-50, 49));
}

TeamInfo SocialInfoSpawnUtils::GenerateStarTeamInfo() {
  TeamInfo t;
  t.teamName = GenerateTeam();
  t.teamIcon = std::to_string(R(1, 50));
  return t;
}

int SocialInfoSpawnUtils::GetTeamLevel(const std::string& teamName) {
  Team* team = tables::FindTeam(teamName);
  if (!team) {
    engine::log::Warn("SOCIAL: no team named \"{}\"; its level counts as 0", teamName);
    return 0;
  }
  int sum = 0;
  for (auto& m : GameData::Instance().teamMemberList)
    if (m) sum += social::At(m->MemberLevels(), team->id);
  return sum;
}

int SocialInfoSpawnUtils::GetTeamStar(const std::string& teamName) {
  Team* team = tables::FindTeam(teamName);
  if (!team) {
    engine::log::Warn("SOCIAL: no team named \"{}\"; its stars count as 0", teamName);
    return 0;
  }
  long long h = social::SeasonHours();
  const auto& members = GameData::Instance().teamMemberList;
  long long sum = 0;
  for (int i = 0; i < team->Member() - 1 && i < static_cast<int>(members.size()); ++i)
    if (members[static_cast<size_t>(i)]) sum += h * members[static_cast<size_t>(i)]->memberStarIncrease;
  if (Profile* p = tables::ProfileRow()) sum += p->TeamTournamentStarCount();
  return static_cast<int>(sum);
}
