#pragma once
// Picking: one item at a time is lifted by the ray under a finger, rises towards the camera,
// follows the finger and is dropped with a push the way the finger was leading. What lies
// around it (the field's own items, the tray) is given by its owner, so the match and the
// tutorial pick the same way.
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>

#include "match/Item.h"

class ItemPicker {
 public:
  // Distance in front of the camera at which a held item floats.
  static inline float ITEM_TO_SCREEN = 2.0f;

  struct Rules {
    // An item a merge has already taken (MERGEREADY and not in the tray) cannot be lifted.
    bool skipTaken = true;
    // Only the finger that lifted the item moves and drops it; off, any finger does.
    bool trackFinger = true;
    // A move also counts as the place the push is measured from (a still release: no push).
    bool moveSetsLastMouse = false;
  };
  // The picker's view of the field. An empty hook means: no tray / every item is the field's.
  struct Around {
    std::function<bool(const Item*)> onField;
    std::function<bool(const Item*)> inTray;
    std::function<void(Item*)> leaveTray;  // a release takes the item out of the tray
    std::function<void(Item*)> lifted;     // an item has just been lifted
  };

  uint32_t itemLayerMask = 0;
  glm::vec3 screenNormal{0, -1, 0};
  engine::Handle<Item> currentItem;
  int currFingerId = -1;
  glm::vec3 touchPosition{0};
  glm::vec3 lastPosition{0};
  glm::vec3 lastMouse{0};
  float upSpeed = 1;
  float rotationSpeed = 1;
  Rules pickRules;
  Around around;

  // The layer "Item", the camera's view direction and the gravity along it (items fall away).
  void SetUpField();
  // One frame of touches, then the held item's motion.
  void ReadTouches();
  // true when an item was lifted.
  bool TouchDown(glm::vec3 position, int fingerId);
  void TouchMove(glm::vec3 position, int fingerId);
  void TouchUp(glm::vec3 position, int fingerId);
  void ItemSport();
  // The held item's target point: two units in front of the camera under the finger.
  glm::vec3 HoldPoint(glm::vec3 screen) const;
  // A hold on an item that a merge takes is dropped first.
  void DropHoldOf(Item* item);

 private:
  bool Holds(int fingerId) const { return !pickRules.trackFinger || currFingerId == -1 || currFingerId == fingerId; }
};
