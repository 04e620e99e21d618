#pragma once
// A full-screen overlay image with a hole (the child rect "cutout"): touches pass through the
// hole and are blocked everywhere else; the overlay is not drawn inside the hole.
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

class CutoutMask : public engine::Component, public engine::ICanvasRaycastFilter {
 public:
  engine::Handle<engine::RectTransform> target;
  void Awake() override;
  void SetActive(bool active);
  void SetTarget(engine::RectTransform* rt);
  void SetTarget(const engine::Rect& worldRect);
  bool IsRaycastLocationValid(glm::vec2 screen) const override;
};
