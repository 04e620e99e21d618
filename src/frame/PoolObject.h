#pragma once
// Marks a pooled copy: which pool it belongs to and whether it lies in it now.
#include <string>

#include "engine/scene/Component.h"

namespace VERodo {

class PoolObject : public engine::Component {
 public:
  std::string poolName;
  bool isPooled = false;

  virtual void Init() {}   // once, when the copy is created
  virtual void Reset() {}  // each time the copy goes back into its pool

  // Derived classes call this first from their own VisitFields.
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("poolName", poolName);
    v.Field("isPooled", isPooled);
  }
};

}  // namespace VERodo
