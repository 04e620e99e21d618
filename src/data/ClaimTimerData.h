#pragma once
// Countdown timers: period and the state of the current period.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define CLAIMTIMERDATA_COLUMNS(FIXED, STORED) \
  STORED(int, period, Period) \
  FIXED(int, startAvailable, StartAvailable) \
  FIXED(int, fixTimer, FixTimer) \
  FIXED(int, refreshTime, RefreshTime) \
  STORED(int64_t, lastTimestamp, LastTimestamp) \
  STORED(int, continuePeriods, ContinuePeriods) \
  STORED(int, triggerTimes, TriggerTimes)

class ClaimTimerData {
  PAIRFALL_RECORD(ClaimTimerData, std::string, CLAIMTIMERDATA_COLUMNS)
  // Rules a refresh or import must keep (the bundle check uses them too).
  static bool ValidateTable(const std::vector<ClaimTimerData>& rows, std::string& why);
};

PAIRFALL_RECORD_MANAGER(ClaimTimerData)
