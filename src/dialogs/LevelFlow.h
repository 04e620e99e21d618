#pragma once
// The rules behind the level dialogs, apart from their widgets: the lives refill, the level
// launch, the booster purchase and the item collection rule.
#include <vector>

namespace dialogs {

// Lives refill shared with the home screen: whole periods of the "energy" timer passed since
// its last claim are credited (at most 5 lives) and consumed, so none is credited twice.
// Returns the lives added.
int RefillLives();

// The level launch after the start dialog closed: refill, the "energy" claim (forced at
// exactly 5 lives), one life, then the tutorial (StageCount 0) or the level scene, whose
// load callback takes the chosen boosters from stock. Returns false when nothing started.
bool LaunchLevel();
// What the launch's scene callback does (also run by tests).
void TakePioneerBoosters();

// Price of a pack of booster id; -1 (logged) when it cannot be sold.
int BoosterPrice(int id);
// Spends the price and adds 3 of booster id. False when it cannot be sold or paid (then
// COIN_NOT_ENOUGH is notified for a shortfall and nothing changes).
bool BuyBooster(int id);
int BoosterCount(int id);

// The collection: UnlockedPoint read clamped to 0..100 (a damaged record), the points of the
// level just cleared (0, logged, for a missing row or a negative value).
int CollectionStart();
int ClearedLevelPoints();
// Pushes the full-collection dialog when the points reach 100 and locked types remain, else
// the level-clear dialog (without its progress group when no locked type is left).
void ApplyCollectionRule();
// The item types the next pack unlocks (up to 8, table order).
std::vector<int> NextPack();
// Unlocks the pack's types, then UnlockedItem += their count, then clears UnlockedPoint: a
// stop in between never loses a collection. Returns the unlocked ids.
std::vector<int> UnlockNextPack();

}  // namespace dialogs
