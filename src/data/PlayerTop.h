#pragma once
// Top ten players of the world; playerName "0" marks a row not generated yet.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define PLAYERTOP_COLUMNS(FIXED, STORED) \
  STORED(std::string, playerName, PlayerName) \
  STORED(int, playerLevel, PlayerLevel) \
  STORED(int, levelUptime, LevelUptime) \
  STORED(std::string, nationality, Nationality) \
  STORED(std::string, teamName, TeamName)

class PlayerTop {
  PAIRFALL_RECORD(PlayerTop, int, PLAYERTOP_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(PlayerTop)
