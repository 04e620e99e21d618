#pragma once
// A uniform scale by screen shape: thin below 0.5 (width / height), fat above 0.7, else middle.
#include "engine/scene/Component.h"

class AutoScaler : public engine::Component {
 public:
  float thin = 1, middle = 1, fat = 1;
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("thin", thin);
    v.Field("middle", middle);
    v.Field("fat", fat);
  }
  void Start() override;
};
