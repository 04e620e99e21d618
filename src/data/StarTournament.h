#pragma once
// Star tournament rivals and rewards, one row per rank.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define STARTOURNAMENT_COLUMNS(FIXED, STORED) \
  STORED(std::string, playerName, PlayerName) \
  FIXED(int, rewardTipsCount, RewardTipsCount) \
  FIXED(int, rewardCoinCount, RewardCoinCount) \
  FIXED(int, starCount, StarCount) \
  FIXED(int, starIncrease, StarIncrease) \
  STORED(std::string, nationality, Nationality)

class StarTournament {
  PAIRFALL_RECORD(StarTournament, int, STARTOURNAMENT_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(StarTournament)
