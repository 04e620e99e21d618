#pragma once
// Coin amounts of the shop's free and advertised coins (rows "0" and "1").
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define SHOPDATA_COLUMNS(FIXED, STORED) \
  FIXED(std::string, name, Name) \
  FIXED(int, unlimitedTime, UnlimitedTime) \
  FIXED(int, tips, Tips) \
  FIXED(int, magnet, Magnet) \
  FIXED(int, ice, Ice) \
  FIXED(int, time, Time) \
  FIXED(int, coin, Coin) \
  FIXED(int, type, Type) \
  FIXED(std::string, info, Info)

class ShopData {
  PAIRFALL_RECORD(ShopData, std::string, SHOPDATA_COLUMNS)
};

PAIRFALL_RECORD_MANAGER_FIXED(ShopData)
