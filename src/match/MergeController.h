#pragma once
// The two-slot tray: takes an item when it is empty or holds the item's partner, rejects
// any other with a flick, and hands a full pair to a merge object.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "match/Item.h"
#include "match/Merge.h"

class PendingScore;

class MergeController : public engine::Component {
 public:
  static MergeController* Instacne() { return instance_.IsAlive() ? instance_.Get() : nullptr; }
  static constexpr const char* kMergePool = "Prefab/Common/MergeMgr";

  std::vector<engine::Handle<Item>> itemList;
  engine::ObjectRef leftRoot, rightRoot, startPoint, endPoint;
  float rotationSpeed = 0.1f;
  engine::ObjectRef door;  // carries the door's skeletal animation
  uint32_t itemLayerMask = 0;
  int rejected = 0;  // items flicked back this level (not the partner of the tray's item)

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  void OnCollisionEnter(const engine::Collision& c) override;

  // An item that landed on the tray (or on the item lying in it).
  void Arrive(Item* item);
  void PutIn(Item* item);
  void PutOut(Item* item);
  void OnItemLeave(Item* item);
  void GoMerge();
  bool IsOnMerge() const;
  void OpenDoor();

  bool Contains(const Item* item) const;
  // Live items of the tray, in order of arrival.
  std::vector<Item*> Items() const;
  // Whether the tray would take this item (empty, or holding exactly its partner).
  bool Accepts(const Item* item) const;
  // A merge's steps in the match: this scene's tray door, and the pair scored by the rules
  // (spending the merge's pending score).
  static MergeSteps SceneSteps(PendingScore score);
  // Empties the list without touching the items (re-scatter).
  void ClearList() { itemList.clear(); }
  glm::vec3 LeftPos() const;
  glm::vec3 RightPos() const;

 private:
  static inline engine::Handle<MergeController> instance_;
};
