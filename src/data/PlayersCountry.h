#pragma once
// Country player leaderboard names (row 0's name is read).
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define PLAYERSCOUNTRY_COLUMNS(FIXED, STORED) \
  STORED(std::string, playerName, PlayerName) \
  STORED(int, playerLever, PlayerLever)

class PlayersCountry {
  PAIRFALL_RECORD(PlayersCountry, int, PLAYERSCOUNTRY_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(PlayersCountry)
