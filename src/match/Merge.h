#pragma once
// The merge animation of a pair taken by the tray: slide together, score, sink, vanish.
#include <glm/glm.hpp>

#include <vector>

#include "frame/PoolObject.h"
#include "match/Item.h"

class Merge : public VERodo::PoolObject {
 public:
  std::vector<engine::Handle<Item>> couples;

  void PrepareMerge(glm::vec3 pos, float rotationSpeed);
  // Steps after both items sit in their slots: together, score, sink, destroy, back to the pool.
  // onEnd runs just before the object returns to its pool.
  void FinishMerge(std::function<void()> onEnd);
};

// The tip booster's merge: both items rise out of the heap and fly into the tray.
class AutoMerge : public VERodo::PoolObject {
 public:
  std::vector<engine::Handle<Item>> couples;
  void PutInAll(bool isAll);
};

// Kinematic, taken, routines stopped, resting scale: how the tray and the tip hold an item.
void HoldForMerge(Item* item);
