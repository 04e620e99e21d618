#pragma once
// Fits a world-space background (designed for 1080 x 1920 at 100 pixels a unit) to the screen
// and sets the main camera's orthographic size to match.
#include "engine/scene/Component.h"

class WorldBgScaler : public engine::Component {
 public:
  bool isUp = false, isDown = false;
  float scaleX = 1, scaleY = 1;
  float height = 0, width = 0, size = 0, dis = 0, newDis = 0;
  float cameraSize = 0;  // what the camera was given (also without a camera)
  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("isUp", isUp);
    v.Field("isDown", isDown);
    v.Field("scaleX", scaleX);
    v.Field("scaleY", scaleY);
  }
  void Start() override;
};
