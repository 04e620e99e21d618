#pragma once
// The countdown timers by name, one per ClaimTimerData row, built once after the time is known.
#include <memory>
#include <string>
#include <unordered_map>

#include "home/state/ClaimTimerObject.h"

class ClaimTimerHelper {
 public:
  static ClaimTimerHelper& Instance();
  void Init();
  // Null (and a log line) when no row has that name.
  ClaimTimerObject* GetClaimTimer(const std::string& name);

  std::unordered_map<std::string, std::unique_ptr<ClaimTimerObject>> timerDic;
};
