#include "dialogs/LevelFlow.h"

#include <algorithm>

#include "data/ClaimTimerData.h"
#include "data/Profile.h"
#include "data/Rows.h"
#include "engine/core/Log.h"
#include "home/state/ClaimTimerHelper.h"

namespace dialogs {

namespace {
constexpr int kFullLives = 5;
ClaimTimerObject* EnergyTimer() { return ClaimTimerHelper::Instance().GetClaimTimer("energy"); }
}  // namespace

int RefillLives() {
  Profile* p = tables::ProfileRow();
  ClaimTimerObject* t = EnergyTimer();
  if (!p || !t || !t->ClaimTimerDataRow()) return 0;
  int periods = t->GetPassedPeriod();
  if (periods <= 0) return 0;
  int before = std::clamp(p->Energy(), 0, kFullLives);
  int after = std::clamp(before + periods, 0, kFullLives);
  if (after != p->Energy()) p->SetEnergy(after);
  // The credited periods are used up; the part of a period already run stays counted.
  ClaimTimerData& d = t->Data();
  long long last = static_cast<long long>(d.LastTimestamp()) + static_cast<long long>(periods) * d.Period();
  d.SetLastTimestamp(static_cast<int>(std::min<long long>(last, INT32_MAX)));
  if (after > before) engine::log::Info("DIALOGS: {} lives refilled ({} -> {})", after - before, before, after);
  return after - before;
}

}  // namespace dialogs
