#pragma once
// Star chest threshold (row 0).
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define STARCHESTDATA_COLUMNS(FIXED, STORED) \
  FIXED(int, starCount, StarCount)

class StarChestData {
  PAIRFALL_RECORD(StarChestData, int, STARCHESTDATA_COLUMNS)
};

PAIRFALL_RECORD_MANAGER_FIXED(StarChestData)
