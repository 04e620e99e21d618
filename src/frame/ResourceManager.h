#pragma once
// Pools of template copies keyed by name (callers use the resource path). The manager's
// object sits far from every scene's content and survives scene loads.
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "frame/Pool.h"

namespace VERodo {

class ResourceManager : public engine::Component {
 public:
  static ResourceManager* Instance();

  // Creates the pool on first use when autoCreate >= 1; nullptr when there is none.
  engine::GameObject* GetObjectFromPool(const std::string& poolName, bool autoActive = true, int autoCreate = 1,
                                        const std::string& poolObjectType = "",
                                        engine::GameObject* templateObject = nullptr);
  engine::GameObject* Get(engine::GameObject* templateObject, bool autoActive = true, int autoCreate = 1,
                          const std::string& poolObjectType = "");
  void InitPool(const std::string& poolName, int size, PoolInflationType type = PoolInflationType::INCREMENT,
                const std::string& poolObjectType = "", engine::GameObject* templateObject = nullptr);
  // Ignores objects without a pool, and destroyed or destroy-pending copies.
  void ReturnObjectToPool(engine::GameObject* go);
  void ReturnTransformToPool(engine::GameObject* go);
  void ClearPool(const std::string& poolName);
  void ClearPool();

  Pool* FindPool(const std::string& poolName);
  void OnDestroy() override;

 private:
  std::map<std::string, std::unique_ptr<Pool>> poolDict_;
  static inline engine::Handle<ResourceManager> mInstance_;
};

}  // namespace VERodo
