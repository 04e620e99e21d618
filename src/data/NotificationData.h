#pragma once
// Local reminder notifications.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define NOTIFICATIONDATA_COLUMNS(FIXED, STORED) \
  STORED(int, timeDelay, TimeDelay) \
  STORED(std::string, title, Title) \
  STORED(std::string, content, Content) \
  STORED(std::string, customData, CustomData) \
  STORED(int, repeat, Repeat)

class NotificationData {
  PAIRFALL_RECORD(NotificationData, int, NOTIFICATIONDATA_COLUMNS)
  // Rules a refresh or import must keep (the bundle check uses them too).
  static bool ValidateTable(const std::vector<NotificationData>& rows, std::string& why);
};

PAIRFALL_RECORD_MANAGER(NotificationData)
