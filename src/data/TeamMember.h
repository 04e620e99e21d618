#pragma once
// Member position j of every team (transposed): arrays indexed by Team id.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define TEAMMEMBER_COLUMNS(FIXED, STORED) \
  STORED(std::vector<std::string>, memberName, MemberName) \
  STORED(std::vector<int>, memberStarCount, MemberStarCount) \
  FIXED(int, memberStarIncrease, MemberStarIncrease) \
  STORED(int, memberLevel, MemberLevel) \
  FIXED(int, levelUpTime, LevelUpTime) \
  STORED(std::vector<int>, memberLevels, MemberLevels) \
  STORED(std::vector<int>, helped, Helped) \
  STORED(std::vector<int>, livesGot, LivesGot)

class TeamMember {
  PAIRFALL_RECORD(TeamMember, int, TEAMMEMBER_COLUMNS)
  // Rules a refresh or import must keep (the bundle check uses them too).
  static bool ValidateTable(const std::vector<TeamMember>& rows, std::string& why);
};

PAIRFALL_RECORD_MANAGER(TeamMember)
