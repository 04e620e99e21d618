#pragma once
// One pool of template copies. A pool never hands out its last stored copy: it clones it
// first, so it can always grow without reloading the template.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace VERodo {

class PoolObject;

enum class PoolInflationType : int32_t { INCREMENT = 0, DOUBLE = 1 };

class Pool {
 public:
  // The template is a live object to copy or, when null, the template JSON.
  Pool(const std::string& poolName, engine::GameObject* templateObject, const nlohmann::json* templateJson,
       engine::GameObject* parent, int initialCount, PoolInflationType type, const std::string& poolObjectType);
  ~Pool();

  engine::GameObject* NextAvailableObject(bool autoActive);
  void ReturnObjectToPool(PoolObject* po);

  engine::GameObject* RootObj() const { return rootObj_.Get(); }
  int StoredCount() const { return static_cast<int>(availableObjStack_.size()); }
  int objectsInUse = 0;
  float lastUsedTime = -1;
  PoolInflationType inflationType;
  std::string poolName;

 private:
  void AddObjectToPool(PoolObject* po);
  void populatePool(int n);
  PoolObject* EnsurePoolObject(engine::GameObject* go);
  PoolObject* Top();

  std::vector<engine::Handle<PoolObject>> availableObjStack_;  // last stored on top
  engine::Handle<engine::GameObject> rootObj_;
  std::string poolObjectType_;
};

}  // namespace VERodo
