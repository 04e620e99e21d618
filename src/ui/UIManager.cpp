/*
 * Finds the scene's UI root and keeps the view objects created under it in a cache keyed by
 * UIType. Init has to run when a scene starts, because GetSingleUI refuses to create a view
 * without a live root. The cache holds handles, so an object destroyed elsewhere reads as missing
 * and the next request builds a new one.
 */
#include "ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "ui/BaseView.h"
#include "ui/ContextManager.h"

namespace {
// Depth-first search that includes the start object. An object waiting to be destroyed is skipped
// with its whole subtree, so a dying root is not picked.
engine::GameObject* FindTagged(engine::GameObject* g, const std::string& tag) {
  if (g->IsDestroyPending()) return nullptr;
  if (g->tag() == tag) return g;
  for (int i = 0; i < g->ChildCount(); ++i)
    if (auto* f = FindTagged(g->GetChild(i), tag)) return f;
  return nullptr;
}
}  // namespace

UIManager& UIManager::Instance() {
  static UIManager m;
  return m;
}

BaseView* ViewOf(engine::GameObject* go) { return go ? go->GetComponent<BaseView>() : nullptr; }

// The old cache, context stack and root are dropped before the search, so a failed search leaves
// no canvas from the previous scene.
void UIManager::Init() {
  cache_.clear();
  ContextManager::Instance().Clear();
  canvas_.Reset();
  engine::GameObject* root = nullptr;
  // The active scene's root first: the surviving root may hold other canvases.
  if (engine::Scene* active = engine::World::ActiveScene())
    for (engine::GameObject* r : active->GetRootGameObjects())
      if ((root = FindTagged(r, "UIRoot"))) break;
  if (!root)
    for (engine::Scene* s : engine::World::AllScenes())
      for (engine::GameObject* r : s->GetRootGameObjects())
        if (!root) root = FindTagged(r, "UIRoot");
  if (!root) {
    engine::log::Error("UI: no object tagged UIRoot in the scene; dialogs cannot open");
    return;
  }
  canvas_ = root;
  // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
  // once.
  for (int i = root->ChildCount() - 1; i >= 0; --i) engine::Destroy(root->GetChild(i));
}

engine::GameObject* UIManager::GetCachedUI(const UIType& t) const {
  auto it = cache_.find(t);
  if (it == cache_.end()) return nullptr;
  engine::GameObject* g = it->second.Get();
  return g && !g->IsDestroyPending() ? g : nullptr;
}

engine::GameObject* UIManager::GetSingleUI(const UIType& t) {
  if (engine::GameObject* g = GetCachedUI(t)) return g;
  engine::GameObject* templ = t.prefab.Get();
  std::shared_ptr<const nlohmann::json> json;
  // A template object takes precedence; the path is tried only when that handle is empty.
  if (!templ && !t.Path.empty() && engine::Resources::TemplateExists(t.Path)) json = engine::Resources::LoadTemplate(t.Path);
  if (!templ && !json) {
    engine::log::Error("View预设体为空，路径为: {}", t.Path);
    return nullptr;
  }
  engine::GameObject* parent = canvas_.Get();
  if (!parent || parent->IsDestroyPending()) {
    engine::log::Error("UI: no UI root for {}; call UIManager::Init when the scene starts", t.ToString());
    return nullptr;
  }
  engine::GameObject* go = templ ? engine::Instantiate(templ, parent) : engine::Resources::Instantiate(t.Path, parent);
  if (!go) return nullptr;
  go->SetName(t.Name);
  // Overwrites an entry whose object has died, so a key has at most one entry.
  cache_[t] = go;
  return go;
}

void UIManager::DestroySingleUI(const UIType& t) {
  auto it = cache_.find(t);
  if (it == cache_.end()) return;
  if (engine::GameObject* g = it->second.Get()) engine::Destroy(g);
  cache_.erase(it);
}
