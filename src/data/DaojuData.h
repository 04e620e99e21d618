#pragma once
// The four boosters: 0 Tips, 1 Ice, 2 Magnet, 3 Timer.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define DAOJUDATA_COLUMNS(FIXED, STORED) \
  FIXED(std::string, name, Name) \
  STORED(int, count, Count) \
  FIXED(int, unlockLevel, UnlockLevel) \
  FIXED(int, daojuPrice, DaojuPrice) \
  FIXED(std::string, daojuIntroduce, DaojuIntroduce)

class DaojuData {
  PAIRFALL_RECORD(DaojuData, int, DAOJUDATA_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(DaojuData)
