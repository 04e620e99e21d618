#pragma once
// One countdown timer over its ClaimTimerData row; the state lives in the row's stored
// columns, so it survives restarts. Times are TimeManager seconds (64-bit: past 2038 too).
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

  // Ready once a period has passed. More than two periods since the last claim break the run
  // of claims (ContinuePeriods 0, written only on change). A period that begins after now
  // (the clock was set back) is not ready: it starts again now, so setting the clock back
  // never pays early and a return to the right time pays one full period later, once.
  bool IsReady();
  void Claim(bool forceClaim = false, bool resetContinuePeriods = false);
  int GetTimeToClaim();
  int GetPassedPeriod();
  int GetPassedTime();

  // The start of a period for a fixed-time timer: today's anchor, or yesterday's when today's
  // lies after now (so a restart before the anchor does not hand out the day again).
  static int64_t FixedAnchor(int refreshTimeMinutes);

  // For a timer whose running period is the reward (unlimited lives): a period that lies in
  // the future ends instead of starting again, so setting the clock back grants nothing.
  bool endsWhenClockGoesBack = false;

 private:
  // now - lastTimestamp, after a period that lies in the future has been started again now.
  int64_t Elapsed();
  std::shared_ptr<ClaimTimerData> claimTimerData;
};
