#pragma once
// Scales a background image so it covers the whole screen of its canvas.
#include "engine/scene/Component.h"

class BgScaler : public engine::Component {
 public:
  engine::ObjectRef canvasObj;
  void VisitFields(engine::FieldVisitor& v) override { v.Field("canvasObj", canvasObj); }
  void Start() override;
};
