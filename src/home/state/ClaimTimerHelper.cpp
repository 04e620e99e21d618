#include "home/state/ClaimTimerHelper.h"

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
  timerDic.clear();
  for (auto& row : GameData::Instance().claimTimerDataList) {
    if (timerDic.count(row->id)) {
      engine::log::Debug("Timer已经被添加，类型：{}", row->id);
      continue;
    }
    auto t = std::make_unique<ClaimTimerObject>();
    t->Init(row);
    timerDic.emplace(row->id, std::move(t));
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
