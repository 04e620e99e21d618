/*
 * Measures one countdown by comparing the clock with the start time stored in its row. Init must
 * supply the row before any timing method runs, because they dereference it unchecked. Those
 * methods go through Elapsed, which first moves a start that lies in the future, so even a read
 * such as GetTimeToClaim can write to the row.
 */
#include "home/state/ClaimTimerObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "home/state/TimeManager.h"

namespace {
int ToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

int64_t ClaimTimerObject::FixedAnchor(int refreshTimeMinutes) {
  int64_t anchor = TimeManager::TodayTimeStamp() + static_cast<int64_t>(refreshTimeMinutes) * 60;
  // With 480 minutes, a call at 09:00 gives today's 08:00 and a call at 07:00 gives yesterday's.
  if (anchor > TimeManager::Instance().TimeStamp()) anchor -= 86400;
  return anchor;
}

void ClaimTimerObject::Init(std::shared_ptr<ClaimTimerData> row) {
  claimTimerData = std::move(row);
  ClaimTimerData& d = *claimTimerData;
  if (d.LastTimestamp() != 0) return;
  int64_t s = d.fixTimer == 1 ? FixedAnchor(d.refreshTime) : TimeManager::Instance().TimeStamp();
  // Dated back one full period, so the timer is ready on its first check.
  if (d.startAvailable == 1) s -= d.Period();
  d.SetLastTimestamp(s);
}

int64_t ClaimTimerObject::Elapsed() {
  ClaimTimerData& d = *claimTimerData;
  int64_t now = TimeManager::Instance().TimeStamp();
  if (now < d.LastTimestamp()) {
    engine::log::Info("TIMER: \"{}\" began {} s in the future (the clock went back); its period {} now", d.id,
                      d.LastTimestamp() - now, endsWhenClockGoesBack ? "ends" : "starts again");
    d.SetLastTimestamp(endsWhenClockGoesBack ? now - d.Period() : now);
  }
  return now - d.LastTimestamp();
}

bool ClaimTimerObject::IsReady() {
  ClaimTimerData& d = *claimTimerData;
  int64_t e = Elapsed();
  // The limit is strict: with a period of 100, 200 s keeps the run and 201 s breaks it.
  if (e > 2 * static_cast<int64_t>(d.Period()) && d.ContinuePeriods() != 0) d.SetContinuePeriods(0);
  return e >= d.Period();
}

void ClaimTimerObject::Claim(bool forceClaim, bool /*resetContinuePeriods: no effect*/) {
  // Needed even for a forced claim, because it clears a broken run before the count below goes up.
  bool ready = IsReady();
  if (!ready && !forceClaim) return;
  ClaimTimerData& d = *claimTimerData;
  int64_t start = d.fixTimer == 1 ? FixedAnchor(d.refreshTime) : TimeManager::Instance().TimeStamp();
  d.SetLastTimestamp(start);
  d.SetContinuePeriods(d.ContinuePeriods() + 1);
  d.SetTriggerTimes(d.TriggerTimes() + 1);
}

int ClaimTimerObject::GetTimeToClaim() {
  int64_t e = Elapsed();
  return ToInt(std::max<int64_t>(0, claimTimerData->Period() - e));
}

int ClaimTimerObject::GetPassedPeriod() {
  int64_t e = Elapsed();
  if (!IsReady() || e <= 0) return 0;
  int period = claimTimerData->Period();
  // Whole periods only: 250 s over a period of 100 gives 2.
  return period == 0 ? 0 : ToInt(e / period);
}

int ClaimTimerObject::GetPassedTime() {
  int64_t e = Elapsed();
  int period = claimTimerData->Period();
  return e >= period ? period : ToInt(e);
}
