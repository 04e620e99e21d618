#pragma once
// Top ten players of the player's country.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define PLAYERTOPCOUNTRY_COLUMNS(FIXED, STORED) \
  STORED(std::string, playerName, PlayerName) \
  STORED(int, playerLevel, PlayerLevel) \
  STORED(int, levelUptime, LevelUptime) \
  STORED(std::string, nationality, Nationality) \
  STORED(std::string, teamName, TeamName)

class PlayerTopCountry {
  PAIRFALL_RECORD(PlayerTopCountry, int, PLAYERTOPCOUNTRY_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(PlayerTopCountry)
