#pragma once
// Item-unlock points earned by winning the level of the row's position.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define ITEMDATA_COLUMNS(FIXED, STORED) \
  FIXED(int, unlockPoint, UnlockPoint) \
  FIXED(std::vector<int>, type, Type)

class ItemData {
  PAIRFALL_RECORD(ItemData, int, ITEMDATA_COLUMNS)
};

PAIRFALL_RECORD_MANAGER_FIXED(ItemData)
