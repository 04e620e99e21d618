#pragma once
// One row per 3D item type; unlockValue 1 = used in levels.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define ITEMTYPE_COLUMNS(FIXED, STORED) \
  FIXED(int, type, Type) \
  STORED(int, unlockValue, UnlockValue) \
  FIXED(int, rotateValue, RotateValue) \
  FIXED(int, change, Change) \
  FIXED(float, scale, Scale) \
  FIXED(int, x, X) \
  FIXED(int, y, Y) \
  FIXED(int, z, Z)

class ItemType {
  PAIRFALL_RECORD(ItemType, int, ITEMTYPE_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(ItemType)
