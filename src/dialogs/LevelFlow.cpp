/*
 * Applies the level dialogs' rules to the profile row and the shared game tables. A launch credits
 * waiting lives, pays one and hands the scene change a callback that takes the chosen boosters; a
 * purchase checks price and balance before it writes. After a level, the stored points plus the
 * cleared level's points decide which dialog is pushed, and unlocking a pack starts the points
 * again from 0. The profile row is looked up afresh on each use, so callers never hold it across a
 * scene change.
 */
#include "dialogs/LevelFlow.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/LevelRules.h"
#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "engine/core/Log.h"
#include "frame/ZQEventManager.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

namespace dialogs {

namespace {
constexpr int kFullLives = 5;
constexpr int kPackSize = 8;
constexpr int kPerPack = 3;

ClaimTimerObject* EnergyTimer() { return ClaimTimerHelper::Instance().GetClaimTimer("energy"); }
}  // namespace

// With 3 lives and 4 passed periods the count goes to 5 and 2 is returned; all 4 periods are still
// consumed, so surplus ones are not saved up for later.
int RefillLives() {
  Profile* p = tables::ProfileRow();
  ClaimTimerObject* t = EnergyTimer();
  if (!p || !t || !t->ClaimTimerDataRow()) return 0;
  int periods = t->GetPassedPeriod();
  if (periods <= 0) return 0;
  int before = std::clamp(p->Energy(), 0, kFullLives);
  int after = std::clamp(before + periods, 0, kFullLives);
  // Compared with the stored count, not with before, so a value outside 0..5 is also written back
  // in range.
  if (after != p->Energy()) p->SetEnergy(after);
  // The credited periods are used up; the part of a period already run stays counted.
  ClaimTimerData& d = t->Data();
  // Widened to long long before multiplying, so many periods cannot overflow int. With a last
  // stamp of 1000, a period of 600 and 2 periods passed, the new stamp is 2200 whatever the clock
  // says.
  long long last = static_cast<long long>(d.LastTimestamp()) + static_cast<long long>(periods) * d.Period();
  d.SetLastTimestamp(static_cast<int>(std::min<long long>(last, INT32_MAX)));
  if (after > before) engine::log::Info("DIALOGS: {} lives refilled ({} -> {})", after - before, before, after);
  return after - before;
}

// Stock is checked again here, so a flag set without stock cannot push a count below 0. The flags
// are only read, not cleared.
void TakePioneerBoosters() {
  Profile* p = tables::ProfileRow();
  if (!p) return;
  if (Global::usePioneerBooster1 && p->MagnetCount() > 0) p->SetMagnetCount(p->MagnetCount() - 1);
  if (Global::usePioneerBooster2 && p->TimeCount() > 0) p->SetTimeCount(p->TimeCount() - 1);
  Global::currStar = p->StarCount();
}

bool LaunchLevel() {
  Profile* p = tables::ProfileRow();
  if (!p) {
    engine::log::Error("DIALOGS: no profile; the level cannot start");
    return false;
  }
  if (!Global::IsUnlimitLife()) {
    RefillLives();
    // Must sit between the refill and the subtraction: the test needs the credited lives, and a
    // full count of 5 would read 4 once the life is taken.
    if (ClaimTimerObject* t = EnergyTimer()) t->Claim(p->Energy() == kFullLives);
    // Stops at 0 and does not block the launch; DengjiView::PlayGame is where a player without
    // lives is turned away.
    p->SetEnergy(std::max(0, p->Energy() - 1));
  }
  // The tutorial gets no load callback, so no boosters are taken from stock.
  if (p->StageCount() == 0) {
    Global::GoTutorialScene(nullptr);
    return true;
  }
  Global::GoGameScene(TakePioneerBoosters);
  return true;
}

// A price of 0 is valid; callers must test for a negative result, not for zero.
int BoosterPrice(int id) {
  auto& dict = GameData::Instance().daojuDataDictionary;
  auto it = dict.find(id);
  if (it == dict.end() || !it->second) {
    engine::log::Error("DIALOGS: no booster row with id {}; not sold", id);
    return -1;
  }
  if (it->second->daojuPrice < 0) {
    engine::log::Error("DIALOGS: booster {} has the negative price {}; not sold", id, it->second->daojuPrice);
    return -1;
  }
  return it->second->daojuPrice;
}

int BoosterCount(int id) {
  Profile* p = tables::ProfileRow();
  if (!p) return 0;
  switch (id) {
    case 0: return NonNegative(p->TipsCount(), "tipsCount");
    case 1: return NonNegative(p->IceCount(), "iceCount");
    case 2: return NonNegative(p->MagnetCount(), "magnetCount");
    case 3: return NonNegative(p->TimeCount(), "timeCount");
    default: return 0;
  }
}

bool BuyBooster(int id) {
  Profile* p = tables::ProfileRow();
  int price = BoosterPrice(id);
  // The id range is checked before any coins move, because the table could price an id that the
  // switch below has no stock for.
  if (!p || price < 0 || id < 0 || id > 3) return false;
  if (p->Coin() < price) {
    VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_NOT_ENOUGH);
    return false;
  }
  // With 250 coins, a price of 100 and 2 in stock, this leaves 150 coins and 5 in stock.
  p->SetCoin(p->Coin() - price);
  int n = BoosterCount(id) + kPerPack;
  switch (id) {
    case 0: p->SetTipsCount(n); break;
    case 1: p->SetIceCount(n); break;
    case 2: p->SetMagnetCount(n); break;
    case 3: p->SetTimeCount(n); break;
  }
  engine::log::Info("DIALOGS: booster {} bought for {} coins ({} in stock)", id, price, n);
  return true;
}

int CollectionStart() {
  Profile* p = tables::ProfileRow();
  if (!p) return 0;
  int v = p->UnlockedPoint();
  if (v < 0 || v > 100) {
    engine::log::Warn("DIALOGS: profile unlockedPoint is {}; read as {}", v, std::clamp(v, 0, 100));
    v = std::clamp(v, 0, 100);
  }
  return v;
}

int ClearedLevelPoints() {
  Profile* p = tables::ProfileRow();
  auto& gd = GameData::Instance();
  // The result is used as a 1-based row, so 1 reads itemDataList[0]. It is derived from the size
  // of stageDataList, which is why the index is checked again against itemDataList.
  int n = LevelRules::LevelRow(p ? p->StageCount() : 0, static_cast<int>(gd.stageDataList.size()));
  int row = n - 1;
  if (row < 0 || row >= static_cast<int>(gd.itemDataList.size()) || !gd.itemDataList[static_cast<size_t>(row)]) {
    engine::log::Warn("DIALOGS: no item data row {} for the cleared level; it adds 0 points", row);
    return 0;
  }
  int points = gd.itemDataList[static_cast<size_t>(row)]->unlockPoint;
  if (points < 0) {
    engine::log::Warn("DIALOGS: item data row {} has the negative unlockPoint {}; it adds 0 points", row, points);
    return 0;
  }
  return points;
}

std::vector<int> NextPack() { return LevelRules::NextLockedItemTypes(kPackSize); }

void ApplyCollectionRule() {
  if (NextPack().empty()) {
    // Every type is unlocked: nothing to collect towards.
    ContextManager::Instance().Push(std::make_shared<LevelClearViewContext>(true));
    return;
  }
  // Only compares and stores nothing: 80 + 20 opens the full-collection dialog, 80 + 19 the
  // level-clear dialog.
  if (CollectionStart() + ClearedLevelPoints() >= 100) ContextManager::Instance().Push(std::make_shared<PointFullViewContext>());
  else ContextManager::Instance().Push(std::make_shared<LevelClearViewContext>(false));
}

std::vector<int> UnlockNextPack() {
  // Taken before the loop, since NextPack picks locked types and would give another list once
  // these are unlocked.
  std::vector<int> ids = NextPack();
  for (int id : ids) {
    auto& dict = GameData::Instance().itemTypeDictionary;
    auto it = dict.find(id);
    if (it != dict.end() && it->second) it->second->SetUnlockValue(1);
  }
  if (Profile* p = tables::ProfileRow()) {
    // A negative stored count is treated as 0, so -3 plus a pack of 8 gives 8. An empty pack
    // leaves the count alone but still clears the points.
    if (!ids.empty()) p->SetUnlockedItem(std::max(0, p->UnlockedItem()) + static_cast<int>(ids.size()));
    p->SetUnlockedPoint(0);
  }
  engine::log::Info("DIALOGS: {} item types unlocked", ids.size());
  return ids;
}

}  // namespace dialogs
