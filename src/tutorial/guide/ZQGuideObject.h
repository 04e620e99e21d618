#pragma once
// One step of the guide: what to cut out of the veil, which button ends the step, and what to
// show meanwhile. Targets and buttons given by tag are looked up when the step starts.
#include <glm/glm.hpp>

#include <string>

#include "engine/core/FieldVisitor.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace VERodo {

struct ZQGuideObject {
  std::string targetTag;
  engine::ComponentRef<engine::RectTransform> targetRectTransform;
  engine::ObjectRef targetTransform;
  glm::vec2 size{200, 200};  // the hole around a world target, in the overlay's units
  std::string nextButtonTag;
  engine::ComponentRef<engine::Button> nextButton;
  engine::ObjectRef showObject;
  engine::ObjectRef followObject;
  bool autoMoveToNext = true;
};

}  // namespace VERodo
