#pragma once
// Base of every scene object and component. Each live object has an {index, generation}
// id in one registry, so a weak Handle can tell a destroyed target from a live one.
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectId&) const = default;
  bool IsNull() const { return generation == 0; }
  uint64_t Packed() const { return (uint64_t(generation) << 32) | index; }
  static ObjectId FromPacked(uint64_t v) { return {uint32_t(v & 0xffffffffu), uint32_t(v >> 32)}; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // Destroy() was called and the object goes away at the end of this frame.
  bool IsDestroyPending() const { return destroyPending_; }

  static Object* Find(ObjectId id);
  static int LiveCount();

 private:
  friend class World;
  friend class GameObject;
  ObjectId id_;
  bool destroyPending_ = false;
};

// Weak reference: Get() returns nullptr once the target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}

  T* Get() const { return id_.IsNull() ? nullptr : static_cast<T*>(Object::Find(id_)); }
  bool IsValid() const { return Get() != nullptr; }
  explicit operator bool() const { return IsValid(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }
  bool operator==(const Handle& o) const { return id_ == o.id_; }
  // A handle to a live object that is not about to be destroyed.
  bool IsAlive() const {
    T* t = Get();
    return t && !static_cast<const Object*>(t)->IsDestroyPending();
  }

 private:
  ObjectId id_;
};

}  // namespace engine
