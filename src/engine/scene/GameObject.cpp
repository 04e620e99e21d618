/*
 * Keeps the tree of scene objects, in which a parent's child list or a scene's root list owns each
 * placed object. Reparenting moves that ownership between lists and must keep parent_ and scene_
 * in step with it. When a change flips an object's activity in the hierarchy, PropagateActive
 * wakes or disables the components below it. Path lookups alternate between MatchPath and
 * FindChild, one node at a time.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Matches a path against a list of nodes. Names may contain "/" (pooled copies are named by
// their resource path), so a node matches when the remaining path equals its whole name or
// begins with its name followed by "/". "#n" names the n-th node.
template <class List>
GameObject* MatchPath(const List& nodes, std::string_view path) {
  // For "#2/Lid" the number is 2 and the third node looks up "Lid". An index out of range falls
  // through, so a node really named "#5" can still match.
  if (path.size() > 1 && path[0] == '#') {
    size_t slash = path.find('/');
    std::string_view num = path.substr(1, slash == std::string_view::npos ? path.size() - 1 : slash - 1);
    int idx = -1;
    bool ok = !num.empty() && std::all_of(num.begin(), num.end(), ::isdigit);
    if (ok) idx = std::stoi(std::string(num));
    if (ok && idx >= 0 && idx < static_cast<int>(nodes.size())) {
      GameObject* g = nodes[idx].get();
      if (slash == std::string_view::npos) return g;
      return g->FindChild(path.substr(slash + 1));
    }
  }
  // Whole names are tried first, so a node named "A/B" wins over child B of node A.
  for (auto& n : nodes) {
    const std::string& name = n->name();
    if (path == name) return n.get();
  }
  for (auto& n : nodes) {
    const std::string& name = n->name();
    if (path.size() > name.size() && path.compare(0, name.size(), name) == 0 && path[name.size()] == '/') {
      // A failed lookup moves on to the next node, as siblings may share a name. For a node
      // "Prefab/Box", the path "Prefab/Box/Lid" leaves "Lid" to find.
      if (GameObject* g = n->FindChild(path.substr(name.size() + 1))) return g;
    }
  }
  return nullptr;
}

// Searches depth first and skips the whole subtree of an inactive object, unlike MatchPath, which
// ignores activity.
GameObject* FindActiveByName(GameObject* g, std::string_view name) {
  if (!g->activeSelf()) return nullptr;
  if (g->name() == name) return g;
  for (int i = 0; i < g->ChildCount(); ++i)
    if (auto* r = FindActiveByName(g->GetChild(i), name)) return r;
  return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children go first so every destructor still sees a live parent.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
  auto go = std::unique_ptr<GameObject>(new GameObject(name));
  GameObject* raw = go.get();
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    parent->children_.push_back(std::move(go));
  } else {
    // A root goes into the active scene, so one must exist before the call.
    Scene* s = World::ActiveScene();
    raw->scene_ = s;
    s->roots_.push_back(std::move(go));
  }
  return raw;
}

GameObject* GameObject::Find(std::string_view path) {
  if (path.empty()) return nullptr;
  if (path.front() == '/') path.remove_prefix(1);
  for (Scene* s : World::AllScenes())
    if (GameObject* g = MatchPath(s->roots_, path)) return g;
  // Only a bare name is searched for at any depth: "Lid" can find an active Tray/Lid, while a path
  // with a slash must match from a root.
  if (path.find('/') == std::string_view::npos) {
    for (Scene* s : World::AllScenes())
      for (auto& r : s->roots_)
        if (auto* g = FindActiveByName(r.get(), path)) return g;
  }
  return nullptr;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (on == activeSelf_) return;
  bool was = activeInHierarchy();
  activeSelf_ = on;
  bool now = activeInHierarchy();
  // Under an inactive parent both values are false, so only the flag changes and no hook runs.
  if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool becameActive) {
  // Components of this subtree whose activity followed this change, as handles: a hook may
  // destroy or re-parent anything.
  std::vector<Handle<Component>> affected;
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    for (auto& c : g->components_) affected.emplace_back(c.get());
    // Children are pushed in reverse so the first is handled first. Those inactive by themselves
    // are left out, since nothing changes for their subtrees.
    for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
      if ((*it)->activeSelf_) stack.push_back(it->get());
  }
  for (auto& h : affected) {
    Component* c = h.Get();
    if (!c) continue;
    if (becameActive) {
      // Checked again because an earlier hook in this loop may have deactivated the object.
      if (c->gameObject()->activeInHierarchy()) World::Wake(c);
    } else if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      RoutineScheduler::StopAllOf(c);
      c->OnDisable();
    }
  }
}

void GameObject::CollectComponents(std::vector<Component*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_) out.push_back(c.get());
  for (auto& ch : children_)
    if (includeInactive || ch->activeSelf_) ch->CollectComponents(out, includeInactive);
}

// Hands ownership to the caller, who must store the pointer or the object dies. parent_ and scene_
// still name the old place and must be updated afterwards.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  return self;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Walking up from the new parent also catches an object being parented to itself; a cycle would
  // make the upward loops endless.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      log::Error("SCENE: cannot parent {} under its own child", name_);
      return;
    }
  // Read before the move, while the transform still relates to the old parent.
  glm::vec3 wp = transform_.position();
  glm::quat wr = transform_.rotation();
  glm::vec3 ws = transform_.lossyScale();
  bool was = activeInHierarchy();
  std::unique_ptr<GameObject> self = DetachFromOwner();
  if (!self) return;
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
    if (parent->scene_ != scene_) SetSceneRecursive(this, parent->scene_);
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    transform_.SetPosition(wp);
    transform_.SetRotation(wr);
    glm::vec3 ps = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent scale of 2 gives local 3. A zero parent axis takes the world
    // value to avoid dividing by zero.
    for (int i = 0; i < 3; ++i) transform_.localScale[i] = ps[i] != 0 ? ws[i] / ps[i] : ws[i];
  }
  // Hooks run last, when the tree is whole again, and only if the new parent changed the activity.
  bool now = activeInHierarchy();
  if (was != now) PropagateActive(now);
}

int GameObject::SiblingIndex() const {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int i) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int cur = SiblingIndex();
  if (cur < 0) return;
  i = std::clamp(i, 0, static_cast<int>(list.size()) - 1);
  auto self = std::move(list[cur]);
  list.erase(list.begin() + cur);
  // The index counts after removal: moving A to 2 in A, B, C, D leaves B, C, D and then gives B,
  // C, A, D.
  list.insert(list.begin() + i, std::move(self));
}

void GameObject::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  if (path.empty() || path == ".") return const_cast<GameObject*>(this);
  return MatchPath(children_, path);
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
  return p;
}

Scene* GameObject::scene() const { return scene_; }

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  // Read back through a handle, so the result is null if waking destroyed the component. While
  // waking is suspended, the component is added without being woken here.
  Handle<Component> h(raw);
  if (World::WakeSuspended() == 0 && activeInHierarchy()) World::Wake(raw);
  return h.Get();
}

void GameObject::RemoveComponentNow(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
  if (it != components_.end()) components_.erase(it);
}

void GameObject::MarkDontDestroyOnLoad() {
  // Only roots change scene here, so a child first leaves its parent, keeping its world pose.
  if (parent_) SetParent(nullptr, true);
  Scene& ddol = World::DontDestroyScene();
  if (scene_ == &ddol) return;
  // Must come before scene_ changes, because the detach looks for the object in the old scene's
  // root list.
  std::unique_ptr<GameObject> self = DetachFromOwner();
  if (!self) return;
  ddol.roots_.push_back(std::move(self));
  SetSceneRecursive(this, &ddol);
}

// Descendants store the scene too, and need the right one if they become roots later.
void GameObject::SetSceneRecursive(GameObject* g, Scene* s) {
  g->scene_ = s;
  for (auto& c : g->children_) SetSceneRecursive(c.get(), s);
}

}  // namespace engine
