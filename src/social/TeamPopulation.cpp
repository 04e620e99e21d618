/*
 * Fills marked rows of the two team tables with generated data and gives each new team its
 * members. Both passes draw one coefficient, open a storage batch and then, team by team, call
 * FillTeamData before generating members. That order matters because FillTeamData sets the member
 * count the loop runs to. Filling a Team row also replaces its type of -1, so a later pass skips
 * it.
 */
#include "social/TeamPopulation.h"

#include <algorithm>

#include "data/Rows.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Storage.h"
#include "social/SocialInfoSpawnUtils.h"
#include "social/SocialRows.h"

namespace {
// Both ends are included: the engine's integer Range stops short of its upper bound, so R(0, 1)
// gives 0 or 1.
int R(int lo, int hi) { return engine::Random::Range(lo, hi + 1); }
// Member counts beyond the member table (a refreshed table may hold fewer rows) fill what exists.
template <class M>
int MemberRows(int member, const RecordList<M>& rows, const char* table) {
  int n = std::clamp(member, 0, static_cast<int>(rows.size()));
  if (n != member) engine::log::Warn("SOCIAL: {} members asked of {} rows of {}; {} filled", member, rows.size(), table, n);
  return n;
}
}  // namespace

int TeamPopulation::GenerateTeamData() {
  auto& data = GameData::Instance();
  const float coefficient = engine::Random::Range(1.0f, 3.0f);
  engine::Storage::Batch batch;
  int filled = 0, people = 0;
  for (int i = 0; i + 1 < static_cast<int>(data.teamList.size()); ++i) {
    Team* team = data.teamList[static_cast<size_t>(i)].get();
    if (!team || team->Type() != -1) continue;
    FillTeamData(*team);
    int n = MemberRows(team->Member(), data.teamMemberList, "TeamMember");
    for (int j = 0; j < n; ++j)
      if (TeamMember* m = data.teamMemberList[static_cast<size_t>(j)].get()) {
        GenerateTeamMember(*team, *m, coefficient);
        ++people;
      }
    ++filled;
  }
  if (filled) engine::log::Info("SOCIAL: population filled {} teams with {} members (coefficient {:.3f})", filled, people, coefficient);
  return filled;
}

void TeamPopulation::FillTeamData(Team& team) {
  // The setters would otherwise save one by one; holding them back lets the single Save below
  // write the finished row.
  social::InMemory<Team>([&] {
    team.SetIcon(std::to_string(R(1, 50)));
    team.SetType(R(0, 1));
    // Reads the type set just above, so the two lines cannot be swapped: a closed team asks for
    // level 5000, an open one for 0.
    team.SetNeededLevel(team.Type() == static_cast<int>(TeamType::Close) ? 5000 : 0);
    team.SetMember(R(20, 49));
  });
  team.Save();
}

void TeamPopulation::GenerateTeamMember(Team& team, TeamMember& member, float coefficient) {
  SocialInfoSpawnUtils::GenerateUserInfo(team).SetTeamMember(member, team.id, coefficient);
}

int TeamPopulation::GenerateRankTeamData() {
  auto& data = GameData::Instance();
  const float coefficient = engine::Random::Range(1.0f, 3.0f);
  engine::Storage::Batch batch;
  int filled = 0;
  for (int i = 0; i + 1 < static_cast<int>(data.rankTeamList.size()); ++i) {
    RankTeam* team = data.rankTeamList[static_cast<size_t>(i)].get();
    if (!team || team->TeamNames() != "0") continue;
    FillTeamData(*team);
    int n = MemberRows(team->Member(), data.rankTeamMemberList, "RankTeamMember");
    for (int j = 0; j < n; ++j)
      if (RankTeamMember* m = data.rankTeamMemberList[static_cast<size_t>(j)].get()) GenerateTeamMember(*team, *m, coefficient);
    ++filled;
  }
  if (filled) engine::log::Info("SOCIAL: ranked pool filled {} teams", filled);
  return filled;
}

void TeamPopulation::FillTeamData(RankTeam& team) {
  social::InMemory<RankTeam>([&] {
    team.SetIcon(std::to_string(R(1, 50)));
    team.SetTeamNames(SocialInfoSpawnUtils::GenerateTeam());
    team.SetMember(R(20, 49));
    Profile* p = tables::ProfileRow();
    // R is tested before the profile, so the generator advances by one draw even when no profile
    // row exists. The other branch can also hit the player's country, which makes the share
    // slightly more than half: 1/2 + 1/2 x 1/50 = 51%.
    if (R(0, 1) == 1 && p) team.SetNationality(p->Nationality());
    else team.SetNationality(std::to_string(R(1, 50)));
  });
  team.Save();
}

void TeamPopulation::GenerateTeamMember(RankTeam& team, RankTeamMember& member, float coefficient) {
  SocialInfoSpawnUtils::GenerateUserInfo(team).SetRankTeamMember(member, team.id, coefficient);
}
