/*
 * Fills a UserInfo from a table row or from the player's profile and writes one back into a team's
 * member columns. Each TeamMember row holds one column per field with a slot per team, so a member
 * is addressed by row and team index together. Generated members are tagged Machine, the profile's
 * owner Player.
 */
#include <algorithm>
#include <cmath>

#include "data/GameData.h"
#include "data/Rows.h"
#include "engine/core/Random.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "social/SocialRows.h"
#include "social/SocialTypes.h"

const char* TeamTypeName(TeamType t) { return t == TeamType::Open ? "Open" : "Close"; }

namespace social {
// Whole hours, rounded down: a season time of 7199 gives 1, and a negative one gives 0.
long long SeasonHours() { return std::max<long long>(0, Global::SeasonTime() / 3600); }
}  // namespace social

UserInfo::UserInfo(const TeamMember& infor, int id) {
  name = social::At<std::string>(infor.MemberName(), id, "0");
  level = social::At(infor.MemberLevels(), id);
  star = social::At(infor.MemberStarCount(), id);
  const auto& teams = GameData::Instance().teamList;
  // An index outside the team list, or an empty entry, leaves nationality and team at their
  // defaults; the fields from the columns are still set.
  if (id >= 0 && id < static_cast<int>(teams.size()) && teams[static_cast<size_t>(id)]) {
    nationality = teams[static_cast<size_t>(id)]->Nationality();
    team = teams[static_cast<size_t>(id)]->TeamNames();
  }
  tag = UserTag::Machine;
}

// The bool only selects this constructor; its value is not read. Without a profile row the result
// is still tagged Player.
UserInfo::UserInfo(bool) {
  if (Profile* p = tables::ProfileRow()) {
    name = p->PlayerName();
    nationality = p->Nationality();
    team = p->TeamName();
    // Level is one above the stage count, so a count of 0 gives level 1.
    level = p->StageCount() + 1;
    star = p->TournamentStarCount();
  }
  tag = UserTag::Player;
  if (ClaimTimerObject* t = ClaimTimerHelper::Instance().GetClaimTimer("teammate_answer"))
    helplife = std::clamp(t->GetPassedPeriod(), 0, 5);
}

void UserInfo::SetTeamMember(TeamMember& data, int teamId) const {
  // The column changes are grouped in InMemory and followed by one Save, so the four setters
  // belong inside the block.
  social::InMemory<TeamMember>([&] {
    data.SetMemberName(social::With<std::string>(data.MemberName(), teamId, name, "0", "memberName"));
    data.SetMemberLevels(social::With(data.MemberLevels(), teamId, level, 0, "memberLevels"));
    data.SetLivesGot(social::With(data.LivesGot(), teamId, engine::Random::Range(0, 5), 0, "livesGot"));
    data.SetMemberStarCount(social::With(data.MemberStarCount(), teamId, star, 0, "memberStarCount"));
  });
  data.Save();
}

void UserInfo::SetTeamMember(TeamMember& data, int teamId, float coefficient) const {
  social::InMemory<TeamMember>([&] {
    data.SetMemberName(social::With<std::string>(data.MemberName(), teamId, name, "0", "memberName"));
    // The level comes from the member table scaled by the coefficient, not from this object's
    // level, and the star column stays untouched.
    data.SetMemberLevels(social::With(data.MemberLevels(), teamId, GetLevel(data.id, coefficient), 0, "memberLevels"));
    data.SetLivesGot(social::With(data.LivesGot(), teamId, engine::Random::Range(0, 5), 0, "livesGot"));
  });
  data.Save();
}

// The id is used as a zero-based position in the member list; a bad position or empty entry gives
// 0. The fraction is dropped: level 7 with coefficient 0.5 gives 3.
int UserInfo::GetLevel(int id, float coefficient) {
  const auto& rows = GameData::Instance().teamMemberList;
  if (id < 0 || id >= static_cast<int>(rows.size()) || !rows[static_cast<size_t>(id)]) return 0;
  float scaled = static_cast<float>(rows[static_cast<size_t>(id)]->MemberLevel()) * coefficient;
  return static_cast<int>(std::trunc(scaled));
}

void UserInfo::SetRankTeamMember(RankTeamMember& data, int teamId, float) const {
  data.SetMemberName(social::With<std::string>(data.MemberName(), teamId, name, "0", "memberName"));
}
