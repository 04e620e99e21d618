/*
 * Adds up one team's levels and stars from the transposed member table, where a row is a member
 * slot and the team's id picks the entry in its level array.
 */
#include "social/SocialInfoSpawnUtils.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "home/state/Global.h"
#include "data/Rows.h"

int SocialInfoSpawnUtils::GetTeamLevel(const std::string& teamName) {
  Team* team = tables::FindTeam(teamName);
  if (!team) {
    engine::log::Warn("SOCIAL: no team named \"{}\"; its level counts as 0", teamName);
    return 0;
  }
  int sum = 0;
  for (auto& m : GameData::Instance().teamMemberList) {
    if (!m) continue;
    const auto& levels = m->MemberLevels();
    // A row whose level array is too short for this team's id adds nothing.
    if (team->id >= 0 && team->id < static_cast<int>(levels.size())) sum += levels[team->id];
  }
  return sum;
}

int SocialInfoSpawnUtils::GetTeamStar(const std::string& teamName) {
  Team* team = tables::FindTeam(teamName);
  if (!team) {
    engine::log::Warn("SOCIAL: no team named \"{}\"; its stars count as 0", teamName);
    return 0;
  }
  // A clock set back before the season began counts no hours, not negative stars.
  long long h = std::max(0LL, Global::SeasonTime() / 3600);
  const auto& members = GameData::Instance().teamMemberList;
  long long sum = 0;
  // One slot is left for the player, whose stars come from the profile below: a member count of 20
  // sums rows 0 to 18.
  for (int i = 0; i < team->Member() - 1 && i < static_cast<int>(members.size()); ++i)
    if (members[i]) sum += h * members[i]->memberStarIncrease;
  if (Profile* p = tables::ProfileRow()) sum += p->TeamTournamentStarCount();
  return static_cast<int>(sum);
}
