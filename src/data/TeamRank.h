#pragma once
// Level offsets of the team leaderboard's neighbours.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define TEAMRANK_COLUMNS(FIXED, STORED) \
  STORED(std::string, teamName, TeamName) \
  STORED(int, teamLevel, TeamLevel)

class TeamRank {
  PAIRFALL_RECORD(TeamRank, int, TEAMRANK_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(TeamRank)
