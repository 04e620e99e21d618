#pragma once
// The start scene: boots the framework once, then goes home through the curtain.
#include "engine/core/FieldVisitor.h"
#include "engine/scene/Component.h"

namespace VERodo {

class StartSceneManager : public engine::Component {
 public:
  engine::ObjectRef kochavaObject;
  engine::ObjectRef normationTextRoot;
  engine::ObjectRef firstTextRoot;
  engine::ObjectRef logo;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("kochavaObject", kochavaObject);
    v.Field("normationTextRoot", normationTextRoot);
    v.Field("firstTextRoot", firstTextRoot);
    v.Field("logo", logo);
  }
  void Start() override;
  // The boot's finish callback.
  void Init();
  // After the home scene is shown (runs when the start scene is gone: no members used).
  static void OnHomeShown();
};

}  // namespace VERodo
