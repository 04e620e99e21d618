#pragma once
// One countdown timer over its ClaimTimerData row; the state lives in the row's stored
// columns, so it survives restarts. Times are TimeManager seconds.
#include <cstdint>
#include <memory>

#include "data/ClaimTimerData.h"

class ClaimTimerObject {
 public:
  // Keeps the row; a never-started timer (lastTimestamp 0) starts now or at its anchor.
  void Init(std::shared_ptr<ClaimTimerData> row);

  const std::shared_ptr<ClaimTimerData>& ClaimTimerDataRow() const { return claimTimerData; }
  ClaimTimerData& Data() const { return *claimTimerData; }
  int ContinuePeriods() const { return claimTimerData->ContinuePeriods(); }
  int TriggerTimes() const { return claimTimerData->TriggerTimes(); }

  // Ready once a period has passed, and whenever the clock went back. More than two periods
  // since the last claim break the run of claims (ContinuePeriods 0, written only on change).
  bool IsReady();
  void Claim(bool forceClaim = false, bool resetContinuePeriods = false);
  int GetTimeToClaim() const;
  int GetPassedPeriod();
  int GetPassedTime() const;

  // The start of a period for a fixed-time timer: today's anchor, or yesterday's when today's
  // lies after now (so a restart before the anchor does not hand out the day again).
  static int64_t FixedAnchor(int refreshTimeMinutes);

 private:
  int64_t Elapsed() const;
  std::shared_ptr<ClaimTimerData> claimTimerData;
};
