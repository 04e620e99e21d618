#pragma once
// The field's walls: fitted to the camera, they stop whatever hits them; the bottom wall
// also hands items to the tray.
#include "engine/scene/Component.h"

class ColliderSize : public engine::Component {
 public:
  float UIHead = 1.0f;  // world units reserved for the HUD at the top
  void VisitFields(engine::FieldVisitor& v) override { v.Field("UIHead", UIHead); }
  void Awake() override { Fit(); }
  void Fit();
};

class WallController : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& c) override;
};

class DownWallController : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& c) override;
};
