/*
 * Gives out reusable objects from pools kept by name, creating a pool on request from a live
 * object or a template resource. Returned objects find their way back through the pool name on
 * their PoolObject component. The manager is a single object, created on demand, and the pools it
 * makes are parented to it.
 */
#include "frame/ResourceManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "frame/PoolObject.h"

PAIRFALL_COMPONENT_NAMED(VERodo::PoolObject, "PoolObject")
PAIRFALL_COMPONENT_NAMED(VERodo::ResourceManager, "ResourceManager")

namespace VERodo {

ResourceManager* ResourceManager::Instance() {
  // An instance waiting to be destroyed counts as gone, so a new one replaces it at once.
  if (ResourceManager* rm = mInstance_.Get(); rm && !rm->IsDestroyPending()) return rm;
  auto* go = engine::GameObject::Create("ResourceManager");
  go->transform().localPosition = {10000.0f, 10000.0f, 10000.0f};
  go->MarkDontDestroyOnLoad();
  mInstance_ = go->AddComponent<ResourceManager>();
  return mInstance_.Get();
}

void ResourceManager::OnDestroy() {
  poolDict_.clear();
  // A successor may already be registered by the time this one is destroyed; its handle must stay.
  if (mInstance_.Id() == Id()) mInstance_.Reset();
}

Pool* ResourceManager::FindPool(const std::string& name) {
  auto it = poolDict_.find(name);
  return it == poolDict_.end() ? nullptr : it->second.get();
}

engine::GameObject* ResourceManager::GetObjectFromPool(const std::string& name, bool autoActive, int autoCreate,
                                                       const std::string& poolObjectType,
                                                       engine::GameObject* templateObject) {
  // With autoCreate below 1, an unknown name yields null instead of a new pool.
  if (autoCreate >= 1 && !FindPool(name))
    InitPool(name, autoCreate, PoolInflationType::INCREMENT, poolObjectType, templateObject);
  Pool* p = FindPool(name);
  return p ? p->NextAvailableObject(autoActive) : nullptr;
}

engine::GameObject* ResourceManager::Get(engine::GameObject* templateObject, bool autoActive, int autoCreate,
                                         const std::string& poolObjectType) {
  if (!templateObject) return nullptr;
  // The template's name is the pool key, so templates with equal names share the pool made from
  // the first of them.
  return GetObjectFromPool(templateObject->name(), autoActive, autoCreate, poolObjectType, templateObject);
}

void ResourceManager::InitPool(const std::string& name, int size, PoolInflationType type,
                               const std::string& poolObjectType, engine::GameObject* templateObject) {
  // An existing pool is left as it is, and the size and type passed here are ignored.
  if (FindPool(name)) return;
  // Keeps the template JSON alive while the Pool constructor reads it through a raw pointer; the
  // pool does not store that pointer.
  std::shared_ptr<const nlohmann::json> json;
  if (!templateObject) {
    json = engine::Resources::IsSafePath(name) ? engine::Resources::LoadTemplate(name) : nullptr;
    if (!json) {
      engine::log::Error("[ResourceManager] Invalide prefab name for pooling :{}", name);
      return;
    }
  }
  auto pool = std::make_unique<Pool>(name, templateObject, json.get(), gameObject(), size, type, poolObjectType);
  // A failed pool is not entered, so a later request for the name tries again.
  if (pool->StoredCount() == 0) return;  // the template did not build; already logged
  poolDict_[name] = std::move(pool);
}

void ResourceManager::ReturnObjectToPool(engine::GameObject* go) {
  if (!go || go->IsDestroyPending()) return;
  auto* po = go->GetComponent<PoolObject>();
  if (!po) return;
  // Does nothing when the pool has been cleared in the meantime; the object then stays as the
  // caller left it.
  if (Pool* p = FindPool(po->poolName)) p->ReturnObjectToPool(po);
}

void ResourceManager::ReturnTransformToPool(engine::GameObject* go) {
  if (!go || go->IsDestroyPending()) return;
  // Hides and detaches first, so even an object without a pool ends up inactive and without a
  // parent.
  go->SetActive(false);
  go->SetParent(nullptr);
  ReturnObjectToPool(go);
}

void ResourceManager::ClearPool(const std::string& name) {
  auto it = poolDict_.find(name);
  if (it == poolDict_.end()) return;
  // The root goes before the entry, since the pool holds the handle to it. If the root is already
  // gone, only the entry is erased.
  if (auto* root = it->second->RootObj()) engine::DestroyImmediate(root);
  poolDict_.erase(it);
}

void ResourceManager::ClearPool() {
  for (auto& [name, pool] : poolDict_)
    if (auto* root = pool->RootObj()) engine::DestroyImmediate(root);
  poolDict_.clear();
}

}  // namespace VERodo
