#pragma once
// One row per level: pair count and standard time.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define STAGEDATA_COLUMNS(FIXED, STORED) \
  FIXED(int, itemCount, ItemCount) \
  FIXED(int, type, Type) \
  STORED(int, correctData, CorrectData) \
  FIXED(int, time, Time) \
  FIXED(int, testTime, TestTime)

class StageData {
  PAIRFALL_RECORD(StageData, int, STAGEDATA_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(StageData)
