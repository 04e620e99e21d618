/*
 * Stores inactive copies of one template on a stack and clones the top copy when it needs more.
 * The constructor builds the first copy; NextAvailableObject tops up the stock before popping one,
 * and ReturnObjectToPool resets the copy and pushes it back. Handles let the pool notice copies
 * destroyed elsewhere.
 */
#include "frame/Pool.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/GameObject.h"
#include "frame/PoolObject.h"

namespace VERodo {

Pool::Pool(const std::string& name, engine::GameObject* templateObject, const nlohmann::json* templateJson,
           engine::GameObject* parent, int initialCount, PoolInflationType type, const std::string& poolObjectType)
    : inflationType(type), poolName(name), poolObjectType_(poolObjectType) {
  lastUsedTime = static_cast<float>(engine::Time::time());
  auto* root = engine::GameObject::Create(name + "Pool", parent);
  rootObj_ = root;
  engine::GameObject* first = templateObject ? engine::Instantiate(templateObject, root)
                                             : engine::TemplateBuilder::Build(*templateJson, root, name);
  // Leaves the pool with nothing stored, which is how the creator can tell that it failed.
  if (!first) {
    engine::log::Error("[ResourceManager] Invalide prefab name for pooling :{}", name);
    return;
  }
  PoolObject* po = EnsurePoolObject(first);
  po->poolName = name;
  po->Init();
  AddObjectToPool(po);
  // These come on top of the first copy: a count of 5 stores 6, and a count of 0 still stores 2,
  // enough to hand one out and keep one to clone.
  populatePool(std::max(initialCount, 1));
}

Pool::~Pool() = default;

// Prefers a component the object already has, then the configured type, then the base type, so the
// result is usable even with a wrong type name.
PoolObject* Pool::EnsurePoolObject(engine::GameObject* go) {
  if (auto* po = go->GetComponent<PoolObject>()) return po;
  if (!poolObjectType_.empty()) {
    auto made = engine::ComponentRegistry::Create(poolObjectType_);
    if (made && dynamic_cast<PoolObject*>(made.get()))
      return static_cast<PoolObject*>(go->AddComponent(std::move(made)));
    engine::log::Error("[ResourceManager] {} is not a pool object type; the base type is used", poolObjectType_);
  }
  return go->AddComponent<PoolObject>();
}

PoolObject* Pool::Top() {
  while (!availableObjStack_.empty() && !availableObjStack_.back().Get()) availableObjStack_.pop_back();
  return availableObjStack_.empty() ? nullptr : availableObjStack_.back().Get();
}

void Pool::AddObjectToPool(PoolObject* po) {
  // Reset runs before the copy is deactivated and moved back under the root.
  po->Reset();
  engine::GameObject* go = po->gameObject();
  go->SetActive(false);
  go->SetName(poolName);
  availableObjStack_.emplace_back(po);
  po->isPooled = true;
  if (auto* root = rootObj_.Get()) go->SetParent(root, false);
}

void Pool::populatePool(int n) {
  for (int i = 0; i < n; ++i) {
    // Each new clone goes on top and so becomes the source of the next one.
    PoolObject* top = Top();
    if (!top) return;
    engine::GameObject* clone = engine::Instantiate(top->gameObject(), rootObj_.Get());
    if (!clone) return;
    PoolObject* po = EnsurePoolObject(clone);
    po->poolName = poolName;
    po->Init();
    AddObjectToPool(po);
  }
}

engine::GameObject* Pool::NextAvailableObject(bool autoActive) {
  lastUsedTime = static_cast<float>(engine::Time::time());
  Top();  // drops copies destroyed while stored
  if (availableObjStack_.size() < 2) {
    int stored = static_cast<int>(availableObjStack_.size());
    // INCREMENT adds one copy. Otherwise the total is doubled: 7 in use and 1 stored add 8. The
    // max keeps a negative use count from reducing the growth.
    populatePool(inflationType == PoolInflationType::INCREMENT ? 1 : std::max(objectsInUse, 0) + stored);
  }
  PoolObject* po = Top();
  if (!po) return nullptr;
  availableObjStack_.pop_back();
  ++objectsInUse;
  po->isPooled = false;
  // The copy stays parented to the pool's root until the caller moves it.
  engine::GameObject* go = po->gameObject();
  if (autoActive && !go->activeSelf()) go->SetActive(true);
  return go;
}

void Pool::ReturnObjectToPool(PoolObject* po) {
  if (po->poolName != poolName) {
    engine::log::Error("Trying to add object to incorrect pool {} {}", po->poolName, poolName);
    return;
  }
  --objectsInUse;
  // A copy already stored is not pushed again, as two callers could then receive the same object.
  if (!po->isPooled) AddObjectToPool(po);
}

}  // namespace VERodo
