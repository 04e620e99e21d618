#pragma once
// World player leaderboard names (loaded and saved; read by nobody).
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define PLAYERS_COLUMNS(FIXED, STORED) \
  STORED(std::string, playerName, PlayerName) \
  STORED(int, playerLever, PlayerLever)

class Players {
  PAIRFALL_RECORD(Players, int, PLAYERS_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(Players)
