#pragma once
// Team mates asked for a life; "0" is an empty slot. Rows 0 to 4 are used.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define ASKLIVES_COLUMNS(FIXED, STORED) \
  STORED(std::string, playerName, PlayerName)

class AskLives {
  PAIRFALL_RECORD(AskLives, int, ASKLIVES_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(AskLives)
