#pragma once
// The countdown timers by name, one per ClaimTimerData row, built once after the time is known.
#include <memory>
#include <string>
#include <unordered_map>

#include "home/state/ClaimTimerObject.h"

class ClaimTimerHelper {
 public:
  static ClaimTimerHelper& Instance();
  // Again after the tables were rebuilt: each known name keeps its object, now on the new row.
  void Init();
  // Null (and a log line) when no row has that name.
  ClaimTimerObject* GetClaimTimer(const std::string& name);

  std::unordered_map<std::string, std::unique_ptr<ClaimTimerObject>> timerDic;
};
