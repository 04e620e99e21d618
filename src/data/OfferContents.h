#pragma once
// What each offer bundle grants, by bundle id.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define OFFERCONTENTS_COLUMNS(FIXED, STORED) \
  FIXED(std::string, name, Name) \
  FIXED(std::string, description, Description) \
  FIXED(float, price, Price) \
  FIXED(std::string, productId, ProductId) \
  FIXED(int, bundleType, BundleType) \
  FIXED(int, unlimitedTime, UnlimitedTime) \
  FIXED(int, tips, Tips) \
  FIXED(int, magnet, Magnet) \
  FIXED(int, ice, Ice) \
  FIXED(int, time, Time) \
  FIXED(int, coin, Coin)

class OfferContents {
  PAIRFALL_RECORD(OfferContents, std::string, OFFERCONTENTS_COLUMNS)
};

PAIRFALL_RECORD_MANAGER_FIXED(OfferContents)
