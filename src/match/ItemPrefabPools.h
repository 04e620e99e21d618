#pragma once
// The item templates of the match scene, indexed by item type id.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class ItemPrefabPools : public engine::Component {
 public:
  static ItemPrefabPools* Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }
  std::vector<std::string> itemPools;  // template paths, e.g. "Prefab/Items/Item_0"

  void VisitFields(engine::FieldVisitor& v) override { v.Field("itemPools", itemPools); }
  void Awake() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_.Id() == Id()) instance_.Reset();
  }

 private:
  static inline engine::Handle<ItemPrefabPools> instance_;
};
