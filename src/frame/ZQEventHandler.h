#pragma once
// A bus handler is identified by (owner, method), so a handler built again from the same
// owner and method equals the registered one. When the owner is an engine object, a handler
// whose owner has been destroyed is skipped.
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace VERodo {

class ZQEventHandler {
 public:
  using Fn = std::function<void(const std::any&)>;

  ZQEventHandler() = default;

  // owner->method(const std::any&)
  template <class T>
  static ZQEventHandler Make(T* owner, void (T::*method)(const std::any&)) {
    ZQEventHandler h = Identify(owner, method);
    h.fn_ = [owner, method](const std::any& d) { (owner->*method)(d); };
    return h;
  }
  // owner->method(P) with a typed payload; a payload of another type is logged and ignored.
  template <class T, class P>
  static ZQEventHandler Make(T* owner, void (T::*method)(P)) {
    ZQEventHandler h = Identify(owner, method);
    h.fn_ = [owner, method](const std::any& d) {
      using V = std::decay_t<P>;
      if (const V* v = std::any_cast<V>(&d)) (owner->*method)(*v);
      else engine::log::Error("EVENT: payload of the wrong type for a handler; ignored");
    };
    return h;
  }
  // owner->method() ignoring the payload.
  template <class T>
  static ZQEventHandler Make(T* owner, void (T::*method)()) {
    ZQEventHandler h = Identify(owner, method);
    h.fn_ = [owner, method](const std::any&) { (owner->*method)(); };
    return h;
  }
  // A free handler identified by key (tests, plain functions).
  static ZQEventHandler Free(const void* key, Fn fn) {
    ZQEventHandler h;
    h.owner_ = key;
    h.fn_ = std::move(fn);
    return h;
  }

  bool operator==(const ZQEventHandler& o) const {
    return owner_ == o.owner_ && methodSize_ == o.methodSize_ && type_ == o.type_ &&
           std::memcmp(method_.data(), o.method_.data(), methodSize_) == 0;
  }
  // False once an engine-object owner is destroyed.
  bool OwnerAlive() const { return !isObject_ || ownerHandle_.IsValid(); }
  void operator()(const std::any& data) const {
    if (fn_) fn_(data);
  }

 private:
  template <class T, class M>
  static ZQEventHandler Identify(T* owner, M method) {
    static_assert(sizeof(M) <= 32, "member pointer too large");
    ZQEventHandler h;
    h.owner_ = owner;
    h.type_ = std::type_index(typeid(M));
    h.methodSize_ = sizeof(M);
    std::memcpy(h.method_.data(), &method, sizeof(M));
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      h.isObject_ = true;
      h.ownerHandle_ = engine::Handle<engine::Object>(static_cast<engine::Object*>(owner));
    }
    return h;
  }

  const void* owner_ = nullptr;
  std::type_index type_ = std::type_index(typeid(void));
  std::array<unsigned char, 32> method_{};
  size_t methodSize_ = 0;
  bool isObject_ = false;
  engine::Handle<engine::Object> ownerHandle_;
  Fn fn_;
};

}  // namespace VERodo
