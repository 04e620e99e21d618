#pragma once
// On a canvas: picks the scaler's width-or-height match from the screen's shape (thinner than
// the reference: thin; fatter: fat; the same: middle).
#include "engine/scene/Component.h"

class ScreenAdaptation : public engine::Component {
 public:
  float thin = 1, middle = 1, fat = 0;
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("thin", thin);
    v.Field("middle", middle);
    v.Field("fat", fat);
  }
  void Awake() override;
};
