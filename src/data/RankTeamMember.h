#pragma once
// Member position j of every ranked team: arrays indexed by RankTeam id.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define RANKTEAMMEMBER_COLUMNS(FIXED, STORED) \
  STORED(std::vector<std::string>, memberName, MemberName) \
  STORED(int, memberLevel, MemberLevel) \
  FIXED(int, levelUpTime, LevelUpTime) \
  STORED(std::vector<int>, memberLevels, MemberLevels) \
  STORED(int, levelDiffer, LevelDiffer)

class RankTeamMember {
  PAIRFALL_RECORD(RankTeamMember, int, RANKTEAMMEMBER_COLUMNS)
  // Rules a refresh or import must keep (the bundle check uses them too).
  static bool ValidateTable(const std::vector<RankTeamMember>& rows, std::string& why);
};

PAIRFALL_RECORD_MANAGER(RankTeamMember)
