#pragma once
// Top ten teams of the world; teamName "0" marks a row not generated yet.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define TEAMRANKTOP_COLUMNS(FIXED, STORED) \
  STORED(std::string, teamName, TeamName) \
  STORED(int, teamLevel, TeamLevel) \
  STORED(int, levelUpTime, LevelUpTime) \
  STORED(std::string, icon, Icon) \
  STORED(std::string, nationality, Nationality) \
  STORED(int, teamLevelNow, TeamLevelNow)

class TeamRankTop {
  PAIRFALL_RECORD(TeamRankTop, int, TEAMRANKTOP_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(TeamRankTop)
