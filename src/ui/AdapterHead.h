#pragma once
// On a top panel: on a tall screen with a notch, moves the panel 100 units down (isMove) or
// takes 100 units off its top.
#include "engine/scene/Component.h"

class AdapterHead : public engine::Component {
 public:
  bool isMove = false;
  void VisitFields(engine::FieldVisitor& v) override { v.Field("isMove", isMove); }
  void Awake() override;
};
