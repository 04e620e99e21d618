/*
 * Owns the scenes and drives the component life cycle: waking, the per-frame hooks and
 * destruction. Frame walks first gather handles and then call hooks, so a hook may destroy objects
 * without breaking the loop. Deferred destruction marks objects as pending and queues their ids
 * until FlushDestroyed, which goes through the same immediate path as DestroyImmediate. All state
 * sits in one function-local static, and code here looks handles up again after running hooks
 * because a hook can free its own component.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
struct WorldState {
  // Kept apart from loaded, so code that replaces the loaded scenes does not reach it.
  std::unique_ptr<Scene> ddol = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  std::vector<std::unique_ptr<Scene>> loaded;
  Scene* active = nullptr;
  std::vector<ObjectId> destroyQueue;
  int wakeSuspended = 0;
  std::vector<Handle<Component>> scratch;
};
WorldState& TheWorld() {
  static WorldState w;
  return w;
}

void Collect(GameObject* g, std::vector<Handle<Component>>& out) {
  // Checking activeSelf is enough because the descent starts at the roots: an inactive ancestor
  // has already cut off its whole branch.
  if (!g->activeSelf()) return;
  for (auto& c : g->Components())
    if (c->enabled()) out.emplace_back(c.get());
  for (int i = 0; i < g->ChildCount(); ++i) Collect(g->GetChild(i), out);
}

}  // namespace

void World::CollectActive(std::vector<Handle<Component>>& out) {
  out.clear();
  for (Scene* s : AllScenes())
    for (auto& r : s->roots_) Collect(r.get(), out);
}

// The frame walks: over the components live when the walk began, in tree order, each called
// if, when its turn comes, it is still there, enabled, not being destroyed and (unless told
// otherwise) started.
const std::vector<Handle<Component>>& World::CollectFrame() {
  auto& list = TheWorld().scratch;  // reused: no walk allocates once warm
  CollectActive(list);
  return list;
}

template <class Call>
void World::Walk(const std::vector<Handle<Component>>& list, Call call, bool startedOnly) {
  // The list stays fixed during the walk, so components added by a hook wait for the next
  // collection. It may be the shared scratch vector, so a hook must not start another frame walk.
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].Get();
    if (c && (c->started_ || !startedOnly) && !c->destroyPending_ && c->IsActiveAndEnabled()) call(c);
  }
}

// Flags the whole subtree at once, which makes Walk skip these components and QueueDestroy ignore
// further requests for them.
void World::MarkPending(GameObject* g) {
  g->destroyPending_ = true;
  for (auto& c : g->Components()) c->destroyPending_ = true;
  for (int i = 0; i < g->ChildCount(); ++i) MarkPending(g->GetChild(i));
}

// OnDisable then OnDestroy for the components of a subtree that is going away.
void World::RetireSubtree(GameObject* root) {
  std::vector<Handle<Component>> comps;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    for (auto& c : g->Components()) comps.emplace_back(c.get());
    // Pushed in reverse so that siblings pop in order: a root with children A and B yields root,
    // A's subtree, then B's.
    for (int i = g->ChildCount() - 1; i >= 0; --i) stack.push_back(g->GetChild(i));
  }
  // Two passes, so every OnDisable in the subtree comes before the first OnDestroy. Handles are
  // used because a hook may free other components on the list.
  for (auto& h : comps) {
    Component* c = h.Get();
    if (!c) continue;
    RoutineScheduler::StopAllOf(c);
    if (c->enabledCalled_) {
      // Cleared before the hook, so a nested disable or destroy does not call OnDisable a second
      // time.
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (auto& h : comps) {
    Component* c = h.Get();
    if (!c) continue;
    if (c->awoken_) c->OnDestroy();
    // Stopped again because OnDisable or OnDestroy may have started new routines on the component.
    RoutineScheduler::StopAllOf(c);
  }
}

Scene& World::DontDestroyScene() { return *TheWorld().ddol; }

Scene* World::ActiveScene() {
  auto& w = TheWorld();
  // Creates an "Untitled" scene when none is loaded, so callers get a non-null scene even before
  // the first load.
  if (!w.active) {
    if (w.loaded.empty()) w.loaded.push_back(std::make_unique<Scene>("Untitled", -1));
    w.active = w.loaded.front().get();
  }
  return w.active;
}

void World::SetActiveScene(Scene* s) { TheWorld().active = s; }

const std::vector<std::unique_ptr<Scene>>& World::LoadedScenes() { return TheWorld().loaded; }

std::vector<Scene*> World::AllScenes() {
  std::vector<Scene*> out;
  for (auto& s : TheWorld().loaded) out.push_back(s.get());
  out.push_back(TheWorld().ddol.get());
  return out;
}

Scene* World::AddScene(std::unique_ptr<Scene> s) {
  Scene* raw = s.get();
  TheWorld().loaded.push_back(std::move(s));
  return raw;
}

void World::UnloadScene(Scene* s) {
  auto& w = TheWorld();
  if (!s || s == w.ddol.get()) return;
  s->loaded_ = false;
  // Retire every root first, so OnDestroy hooks still see their whole scene.
  std::vector<Handle<GameObject>> roots;
  for (auto& r : s->roots_) roots.emplace_back(r.get());
  for (auto& h : roots)
    if (GameObject* g = h.Get()) {
      MarkPending(g);
      RetireSubtree(g);
    }
  s->roots_.clear();
  auto it = std::find_if(w.loaded.begin(), w.loaded.end(), [s](auto& p) { return p.get() == s; });
  // Cleared before the erase below frees the scene, which would leave active dangling. The first
  // remaining scene then takes over, or ActiveScene picks one later.
  if (w.active == s) w.active = nullptr;
  if (it != w.loaded.end()) w.loaded.erase(it);
  if (!w.active && !w.loaded.empty()) w.active = w.loaded.front().get();
}

void World::Reset() {
  auto& w = TheWorld();
  while (!w.loaded.empty()) UnloadScene(w.loaded.back().get());
  std::vector<Handle<GameObject>> roots;
  for (auto& r : w.ddol->roots_) roots.emplace_back(r.get());
  for (auto& h : roots)
    if (GameObject* g = h.Get()) {
      MarkPending(g);
      RetireSubtree(g);
    }
  // The surviving scene is emptied but kept, so references from DontDestroyScene stay valid.
  w.ddol->roots_.clear();
  w.destroyQueue.clear();
  w.active = nullptr;
  RoutineScheduler::Clear();
}

std::vector<Handle<Component>> World::ActiveComponents() {
  std::vector<Handle<Component>> out;
  CollectActive(out);
  return out;
}

void World::Update() {
  // Both passes share this list, so a component that starts now also gets its first Update this
  // frame. One that is disabled at its turn stays unstarted, and the second pass skips it.
  const auto& list = CollectFrame();
  // Start runs before the first Update of a component, for all of them first.
  Walk(list, [](Component* c) {
    if (c->started_) return;
    c->started_ = true;
    c->Start();
  }, false);
  Walk(list, [](Component* c) { c->Update(); });
}

void World::LateUpdate() {
  Walk(CollectFrame(), [](Component* c) { c->LateUpdate(); });
}

void World::FixedUpdate() {
  Walk(CollectFrame(), [](Component* c) { c->FixedUpdate(); });
}

void World::QueueDestroy(Object* o) {
  // The pending flag keeps an object from being queued twice. It also covers descendants of a
  // queued object, which are freed along with it.
  if (!o || o->destroyPending_) return;
  if (auto* g = dynamic_cast<GameObject*>(o)) MarkPending(g);
  else o->destroyPending_ = true;
  // The id is stored instead of the pointer because the object may be freed before the flush.
  TheWorld().destroyQueue.push_back(o->Id());
}

void World::FlushDestroyed() {
  auto& q = TheWorld().destroyQueue;
  // Hooks may queue more; each id is looked up again.
  while (!q.empty()) {
    std::vector<ObjectId> batch;
    // Swapping empties the live queue, so ids queued by hooks land in a new batch and the outer
    // loop handles them in this same flush.
    batch.swap(q);
    for (ObjectId id : batch) {
      Object* o = Object::Find(id);
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o)) DestroyImmediate(g);
      else if (auto* c = dynamic_cast<Component*>(o)) DestroyImmediate(c);
    }
  }
}

bool World::DestroyQueued() { return !TheWorld().destroyQueue.empty(); }

int& World::WakeSuspended() { return TheWorld().wakeSuspended; }

void World::Wake(Component* c) {
  // Awake may destroy its own component, so the handle is checked before c is touched again.
  Handle<Component> h(c);
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (!h.Get()) return;
  }
  // enabledCalled_ pairs the hooks: OnEnable is not repeated while it is set, and the destroy
  // paths call OnDisable only if it is set.
  if (c->enabled_ && !c->enabledCalled_ && !c->destroyPending_ && c->owner_->activeInHierarchy()) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void World::WakeTree(GameObject* root) {
  std::vector<Handle<Component>> comps;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // Components under an inactive object are left out, so this call does not run their Awake.
    if (!g->activeInHierarchy()) continue;
    for (auto& c : g->Components()) comps.emplace_back(c.get());
    for (int i = g->ChildCount() - 1; i >= 0; --i) stack.push_back(g->GetChild(i));
  }
  // Activity is tested again at each turn, since an earlier Awake or OnEnable may have deactivated
  // or destroyed a later object.
  for (auto& h : comps)
    if (Component* c = h.Get())
      if (c->owner_->activeInHierarchy()) Wake(c);
}

void Destroy(GameObject* go) { World::QueueDestroy(go); }
void Destroy(Component* c) { World::QueueDestroy(c); }

void DestroyImmediate(GameObject* go) { World::DestroyNow(go); }
void DestroyImmediate(Component* c) { World::DestroyNow(c); }

void World::DestroyNow(GameObject* go) {
  if (!go) return;
  Handle<GameObject> h(go);
  MarkPending(go);
  RetireSubtree(go);
  // A hook may already have destroyed this object, in which case go is dangling and there is
  // nothing left to detach.
  if (!h.Get()) return;
  std::unique_ptr<GameObject> self = go->DetachFromOwner();
  // self's destructor frees the subtree
}

void World::DestroyNow(Component* c) {
  if (!c) return;
  Handle<Component> h(c);
  c->destroyPending_ = true;
  RoutineScheduler::StopAllOf(c);
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  // Looked up after each hook, since OnDisable or OnDestroy may free the component. OnDestroy is
  // skipped if Awake never ran.
  if (h.Get() && c->awoken_) c->OnDestroy();
  if (Component* live = h.Get()) live->owner_->RemoveComponentNow(live);
}

}  // namespace engine
