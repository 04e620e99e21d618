#include "home/state/ClaimTimerHelper.h"

#include <unordered_set>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "frame/BootStages.h"

ClaimTimerHelper& ClaimTimerHelper::Instance() {
  static ClaimTimerHelper h;
  return h;
}

void ClaimTimerHelper::Init() {
  engine::Storage::Batch batch;  // a first start saves every timer's record
  // A known name keeps its object (pointed at the current row): Global and the screens hold
  // these pointers for the whole run, so a second Init must not free them.
  std::unordered_set<std::string> seen;
  for (auto& row : GameData::Instance().claimTimerDataList) {
    if (!seen.insert(row->id).second) {
      engine::log::Debug("Timer已经被添加，类型：{}", row->id);
      continue;
    }
    auto& slot = timerDic[row->id];
    if (!slot) slot = std::make_unique<ClaimTimerObject>();
    slot->endsWhenClockGoesBack = row->id == "unlimited_time";
    slot->Init(row);
  }
}

ClaimTimerObject* ClaimTimerHelper::GetClaimTimer(const std::string& name) {
  auto it = timerDic.find(name);
  if (it != timerDic.end()) return it->second.get();
  engine::log::Warn("TIMER: no countdown timer named \"{}\"", name);
  return nullptr;
}

PAIRFALL_BOOT_STAGE(BootStage::ClaimTimerHelper, "ClaimTimerHelper::Init", [](engine::GameObject*) {
  ClaimTimerHelper::Instance().Init();
  return engine::RoutineHandle();
});
