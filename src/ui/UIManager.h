#pragma once
// Instantiates views from their templates under the scene's UI root (the object tagged
// "UIRoot") and keeps one live instance per UIType.
#include <unordered_map>

#include "engine/core/Object.h"
#include "ui/UIType.h"

namespace engine {
class GameObject;
}
class BaseView;

class UIManager {
 public:
  static UIManager& Instance();

  // Scene start: empties the cache and the stack, finds the UI root, clears its children.
  void Init();
  // The view object for the key, instantiated when not cached; nullptr (logged) when there is
  // no template or no UI root.
  engine::GameObject* GetSingleUI(const UIType& uiType);
  // The cached live view object, never instantiating one.
  engine::GameObject* GetCachedUI(const UIType& uiType) const;
  void DestroySingleUI(const UIType& uiType);
  engine::GameObject* Canvas() const { return canvas_.Get(); }
  int CachedCount() const { return int(cache_.size()); }

 private:
  std::unordered_map<UIType, engine::Handle<engine::GameObject>> cache_;
  engine::Handle<engine::GameObject> canvas_;
};

// The view component on a view object (nullptr when the template has none).
BaseView* ViewOf(engine::GameObject* go);
