#pragma once
// The first level's tray: takes an item when it is empty or holds the item's partner, turns
// each to the same fixed angle, merges a full pair after its second turn, and bounces every
// other drop back.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "frame/PoolObject.h"
#include "match/Item.h"
#include "match/Merge.h"

class TutorialMergeController : public engine::Component {
 public:
  static TutorialMergeController* Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }
  static constexpr const char* kMergePool = "Prefab/Common/MergeMgr";
  static inline const glm::vec3 kTrayAngle{0, 180, 0};

  std::vector<engine::Handle<Item>> itemList;
  engine::ObjectRef leftRoot, rightRoot, door;
  float rotationSpeed = 0.1f;
  std::string mergePool = kMergePool;  // the pooled merge object's template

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
  void OpenDoor();

  bool Contains(const Item* item) const;
  std::vector<Item*> Items() const;
  glm::vec3 LeftPos() const;
  glm::vec3 RightPos() const;

 private:
  static inline engine::Handle<TutorialMergeController> instance_;
};

// On the pooled merge object beside Merge and AutoMerge: the tutorial's pair, merged from the
// animation's second step (both items already sit in their slots) and scored by the tutorial.
class TutorialMerge : public VERodo::PoolObject {
 public:
  std::vector<engine::Handle<Item>> couples;
  void Play();
};
