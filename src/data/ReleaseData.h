#pragma once
// Loaded; read by nobody.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define RELEASEDATA_COLUMNS(FIXED, STORED) \
  FIXED(float, dollarMax, DollarMax)

class ReleaseData {
  PAIRFALL_RECORD(ReleaseData, std::string, RELEASEDATA_COLUMNS)
};

PAIRFALL_RECORD_MANAGER_FIXED(ReleaseData)
