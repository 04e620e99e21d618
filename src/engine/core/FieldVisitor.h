#pragma once
// Each component declares its editor fields once, in VisitFields(FieldVisitor&). The same
// declaration loads values from a template, writes them for cloning and supplies defaults
// (the member initialisers). A field that refers to another node is an ObjectRef or a
// ComponentRef<T>; in a template it is written as the node's path.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;

// Base of every reference field: holds the target object, resolved after a template is built.
class RefBase {
 public:
  virtual ~RefBase() = default;
  GameObject* Target() const { return target_.Get(); }
  virtual void Bind(GameObject* go) { target_ = go; }
  bool IsSet() const { return target_.IsValid(); }

 private:
  Handle<GameObject> target_;
};

class ObjectRef : public RefBase {
 public:
  GameObject* Get() const { return Target(); }
  explicit operator bool() const { return IsSet(); }
};

// Reference to a component of type T on the named node (the first one found).
template <class T>
class ComponentRef : public RefBase {
 public:
  void Bind(GameObject* go) override;
  T* Get() const { return comp_.Get(); }
  T* operator->() const { return comp_.Get(); }
  explicit operator bool() const { return comp_.IsValid(); }
  void Set(T* c);

 private:
  Handle<T> comp_;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(const char* name, bool& v) = 0;
  virtual void Field(const char* name, int& v) = 0;
  virtual void Field(const char* name, float& v) = 0;
  virtual void Field(const char* name, double& v) = 0;
  virtual void Field(const char* name, std::string& v) = 0;
  virtual void Field(const char* name, glm::vec2& v) = 0;
  virtual void Field(const char* name, glm::vec3& v) = 0;
  virtual void Field(const char* name, glm::vec4& v) = 0;  // colours are RGBA 0..1
  virtual void Field(const char* name, std::vector<int>& v) = 0;
  virtual void Field(const char* name, std::vector<float>& v) = 0;
  virtual void Field(const char* name, std::vector<std::string>& v) = 0;
  virtual void Field(const char* name, nlohmann::json& v) = 0;  // structured editor data
  virtual void Field(const char* name, RefBase& ref) = 0;
  virtual void Field(const char* name, std::vector<ObjectRef>& refs) = 0;

  template <class E>
    requires std::is_enum_v<E>
  void Enum(const char* name, E& e) {
    int v = static_cast<int>(e);
    Field(name, v);
    e = static_cast<E>(v);
  }
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {
template <class T>
void ComponentRef<T>::Bind(GameObject* go) {
  RefBase::Bind(go);
  comp_ = go ? go->template GetComponent<T>() : nullptr;
}
template <class T>
void ComponentRef<T>::Set(T* c) {
  RefBase::Bind(c ? c->gameObject() : nullptr);
  comp_ = c;
}
}  // namespace engine
