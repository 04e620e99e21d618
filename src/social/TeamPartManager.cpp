/*
 * Builds member lists for one team out of the shared member table, whose rows hold arrays indexed
 * by team id. The level and star lists first refresh the team's entries in memory, then sort
 * pointers by them and cut the result to count. The pointers still belong to the table, and an
 * unknown team gives an empty list.
 */
#include "social/TeamPartManager.h"

#include <algorithm>

#include "data/Rows.h"
#include "engine/core/Log.h"
#include "social/SocialRows.h"

namespace {

std::vector<TeamMember*> Rows() {
  std::vector<TeamMember*> rows;
  for (auto& m : GameData::Instance().teamMemberList)
    if (m) rows.push_back(m.get());
  return rows;
}

// Clamping keeps resize from padding with null pointers: a count of 60 over 50 rows gives 50, and
// a negative count gives none.
std::vector<TeamMember*> First(std::vector<TeamMember*> rows, int count) {
  rows.resize(static_cast<size_t>(std::clamp(count, 0, static_cast<int>(rows.size()))));
  return rows;
}

Team* Find(const std::string& teamName) {
  Team* t = tables::FindTeam(teamName);
  if (!t) engine::log::Warn("SOCIAL: no team named \"{}\"; no members listed", teamName);
  return t;
}

}  // namespace

std::vector<TeamMember*> TeamPartManager::GetLevelMembers(const std::string& teamName, int count) {
  Team* team = Find(teamName);
  if (!team) return {};
  const int id = team->id;
  auto rows = Rows();
  Profile* p = tables::ProfileRow();
  // Index 49 counts the non-null rows, so at least 50 of them are needed before the player's level
  // is written.
  if (rows.size() > 49 && p)
    social::InMemory<TeamMember>([&] {
      rows[49]->SetMemberLevels(social::With(rows[49]->MemberLevels(), id, p->StageCount() + 1, 0, "memberLevels"));
    });
  std::stable_sort(rows.begin(), rows.end(), [id](TeamMember* a, TeamMember* b) {
    return social::At(a->MemberLevels(), id) > social::At(b->MemberLevels(), id);
  });
  return First(std::move(rows), count);
}

std::vector<TeamMember*> TeamPartManager::GetStarMembers(const std::string& teamName, int count) {
  Team* team = Find(teamName);
  if (!team) return {};
  const int id = team->id;
  auto rows = Rows();
  const long long h = social::SeasonHours();
  Profile* p = tables::ProfileRow();
  social::InMemory<TeamMember>([&] {
    for (TeamMember* m : rows)
      m->SetMemberStarCount(social::With(m->MemberStarCount(), id, static_cast<int>(h * m->memberStarIncrease), 0,
                                         "memberStarCount"));
    // Has to follow the loop, which has just given the last row an hourly value too; the player's
    // own stars replace it.
    if (!rows.empty() && p)
      rows.back()->SetMemberStarCount(
          social::With(rows.back()->MemberStarCount(), id, p->TournamentStarCount(), 0, "memberStarCount"));
  });
  std::stable_sort(rows.begin(), rows.end(), [id](TeamMember* a, TeamMember* b) {
    return social::At(a->MemberStarCount(), id) > social::At(b->MemberStarCount(), id);
  });
  return First(std::move(rows), count);
}

std::vector<TeamMember*> TeamPartManager::GetMembers(const std::string& teamName, int count) {
  if (!Find(teamName)) return {};
  return First(Rows(), count);
}
