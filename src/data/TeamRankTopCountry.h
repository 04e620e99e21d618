#pragma once
// Top teams of the player's country.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define TEAMRANKTOPCOUNTRY_COLUMNS(FIXED, STORED) \
  STORED(std::string, teamName, TeamName) \
  STORED(int, teamLevel, TeamLevel) \
  STORED(std::string, icon, Icon)

class TeamRankTopCountry {
  PAIRFALL_RECORD(TeamRankTopCountry, int, TEAMRANKTOPCOUNTRY_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(TeamRankTopCountry)
