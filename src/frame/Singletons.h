#pragma once
// Generic singleton bases. A cached instance is a weak handle: once its object is destroyed
// (its scene unloaded) it counts as nothing cached and the next Instance() looks again.
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace typename_detail {
// Outside the game's namespaces, so the compiler spells the type in full ("VERodo::Transition").
template <class T>
std::string Spell() {
  std::string_view p = __PRETTY_FUNCTION__;
  auto start = p.find("T = ");
  if (start == std::string_view::npos) return "?";
  start += 4;
  auto end = p.find_first_of(";]", start);
  return std::string(p.substr(start, end - start));
}
}  // namespace typename_detail

namespace VERodo {

template <class T>
std::string FullTypeName() {
  return typename_detail::Spell<T>();
}

template <class T>
std::string ShortTypeName() {
  std::string full = FullTypeName<T>();
  auto pos = full.rfind("::");
  return pos == std::string::npos ? full : full.substr(pos + 2);
}

// First live, active component of type T in the loaded scenes or the surviving root.
template <class T>
T* FindObjectOfType() {
  for (engine::Scene* s : engine::World::AllScenes())
    for (engine::GameObject* r : s->GetRootGameObjects())
      if (T* t = r->GetComponentInChildren<T>(false); t && !t->IsDestroyPending()) return t;
  return nullptr;
}

template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T* instance = [] {
      T* t = new T();
      t->Initialize();
      return t;
    }();
    return *instance;
  }
  virtual ~Singleton() = default;
  virtual void Initialize() { initialized = true; }
  virtual void Preload() {}
  bool initialized = false;
};

template <class T>
class SingletonMono : public engine::Component {
 public:
  static T* Cached() { return instance_.Get() && !instance_.Get()->IsDestroyPending() ? instance_.Get() : nullptr; }
  // The cached instance, else the first one in the loaded scenes (then cached).
  static T* CachedOrFound() {
    if (T* t = Cached()) return t;
    if (T* found = FindObjectOfType<T>()) instance_ = found;
    return Cached();
  }
  virtual void OnAwake() {}
  virtual void PreLoad() {}

  void Awake() override {
    if (SurvivesLoads()) gameObject()->MarkDontDestroyOnLoad();
    T* cached = Cached();
    if (!cached) {
      instance_ = static_cast<T*>(this);
      OnAwake();
    } else if (cached != static_cast<T*>(this)) {
      engine::log::Warn("[MonoSingleton] Class {} is initialized multiple times", FullTypeName<T>());
      engine::DestroyImmediate(gameObject());
    } else {
      OnAwake();
    }
  }
  void OnDestroy() override {
    // Only the cached component clears the cache: a duplicate that removes itself must not.
    if (instance_.Id() == Id()) instance_.Reset();
  }

 protected:
  virtual bool SurvivesLoads() const { return false; }
  static inline engine::Handle<T> instance_;
};

template <class T>
class SingletonBind : public SingletonMono<T> {
 public:
  static T* Instance() {
    if (T* t = SingletonMono<T>::CachedOrFound()) return t;
    engine::log::Error("[Singleton] Class {} must be added to scene before run!", FullTypeName<T>());
    return nullptr;
  }
};

template <class T>
class SingletonBindAlive : public SingletonBind<T> {
 protected:
  bool SurvivesLoads() const override { return true; }
};

template <class T>
class SingletonFree : public SingletonMono<T> {
 public:
  static T* Instance() {
    if (T* t = SingletonMono<T>::CachedOrFound()) return t;
    engine::log::Warn("[Singleton] Class {} not found! Create empty instance", FullTypeName<T>());
    auto* go = engine::GameObject::Create(ShortTypeName<T>());
    go->template AddComponent<T>();
    return SingletonMono<T>::Cached();
  }
};

template <class T>
class SingletonFreeAlive : public SingletonFree<T> {
 protected:
  bool SurvivesLoads() const override { return true; }
};

template <class T>
class SingletonResources : public SingletonMono<T> {
 public:
  static T* Instance() {
    if (T* t = SingletonMono<T>::Cached()) return t;
    std::string name = ShortTypeName<T>();
    std::string path = "Prefabs/" + name + "/" + name;
    engine::GameObject* go = engine::Resources::Instantiate(path);
    T* t = go ? go->template GetComponent<T>() : nullptr;
    if (!t) {
      engine::log::Error("[{}] Wrong resources path: {}!", name, path);
      return nullptr;
    }
    SingletonMono<T>::instance_ = t;
    return t;
  }
};

template <class T>
class SingletonResourcesAlive : public SingletonResources<T> {
 protected:
  bool SurvivesLoads() const override { return true; }
};

}  // namespace VERodo
