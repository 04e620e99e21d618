#pragma once
// A node of a scene: name, tag, layer, active flag, transform, children and components.
// Children and components are owned; everything else refers to objects through Handles.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;

class GameObject : public Object {
 public:
  // New object at the top of the active scene, or under parent.
  static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
  // Whole-path lookup through the loaded scenes and the surviving root, e.g. "Canvas/Top/Coin".
  // A name that itself contains "/" matches as a whole name first.
  static GameObject* Find(std::string_view path);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* GetParent() const { return parent_; }
  // Moves this object under parent (nullptr: top of its scene). Keeps the world placement
  // when worldPositionStays, else keeps the local values.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int i) const { return children_[i].get(); }
  int SiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  // Relative path lookup below this object ("a/b/c"); "" is this object.
  GameObject* FindChild(std::string_view path) const;
  // Path from the top of the scene, names joined by "/".
  std::string Path() const;

  Scene* scene() const;

  template <class T>
  T* AddComponent();
  Component* AddComponent(std::unique_ptr<Component> c);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Marks the object to survive scene loads; it must be (and is made) top-level.
  void MarkDontDestroyOnLoad();

 private:
  friend class World;
  friend class Scene;
  friend class Component;
  explicit GameObject(std::string name);

  void CollectComponents(std::vector<Component*>& out, bool includeInactive) const;
  void PropagateActive(bool becameActive);
  void RemoveComponentNow(Component* c);
  std::unique_ptr<GameObject> DetachFromOwner();
  static void SetSceneRecursive(GameObject* g, Scene* s);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  Transform transform_{this};
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Deferred to the end of the frame; the object reads as destroy-pending until then.
void Destroy(GameObject* go);
void Destroy(Component* c);
// Immediate: hooks run and memory is freed now. Never call on the component that is running.
void DestroyImmediate(GameObject* go);
void DestroyImmediate(Component* c);
// Deep copy through the component field declarations; the copy is placed under parent
// (or at the top of the original's scene) and woken like a template instance.
GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);

}  // namespace engine

#include "engine/scene/GameObject.inl"
