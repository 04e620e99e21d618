#pragma once
// Team tournament rivals and rewards, one row per rank.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define TEAMTOURNAMENT_COLUMNS(FIXED, STORED) \
  STORED(std::string, teamName, TeamName) \
  STORED(int, rewardCoinCount, RewardCoinCount) \
  STORED(int, teamStarCount, TeamStarCount) \
  FIXED(int, teamStarIncrease, TeamStarIncrease) \
  STORED(std::string, icon, Icon)

class TeamTournament {
  PAIRFALL_RECORD(TeamTournament, int, TEAMTOURNAMENT_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(TeamTournament)
