#pragma once
// The merge animation of a pair taken by the tray: slide together, score, sink, vanish.
#include <glm/glm.hpp>

#include <functional>
#include <vector>

#include "frame/PoolObject.h"
#include "match/Item.h"

// What a merge does to the scene around it: the tray's door opens and the pair scores when the
// two items meet; end runs last, just before the merge object goes back to its pool. Any may
// be empty. The match gives its tray and rules; the tutorial its own.
struct MergeSteps {
  std::function<void()> door;
  std::function<void()> score;
  std::function<void()> end;
};

// The tray's taking rule: an item not in the tray yet, and the tray empty or holding exactly
// one item, its partner (the same id).
bool TrayAccepts(const std::vector<engine::Handle<Item>>& tray, const Item* item);

class Merge : public VERodo::PoolObject {
 public:
  std::vector<engine::Handle<Item>> couples;

  // The second item slides into its slot at pos and turns to its display angle, then FinishMerge.
  void PrepareMerge(glm::vec3 pos, float rotationSpeed, MergeSteps steps);
  // Steps after both items sit in their slots: together, door and score, sink, destroy, back to
  // the pool.
  void FinishMerge(MergeSteps steps);
};

// The tip booster's merge: both items rise out of the heap and fly into the tray.
class AutoMerge : public VERodo::PoolObject {
 public:
  std::vector<engine::Handle<Item>> couples;
  void PutInAll(bool isAll, MergeSteps steps);
};

// Kinematic, taken, routines stopped, resting scale: how the tray and the tip hold an item.
void HoldForMerge(Item* item);
