#pragma once
// Clips the node's descendants to its rect (axis-aligned on screen) for drawing and for pointer
// rays. The node's own image is still drawn unless showMaskGraphic is off.
#include "engine/scene/Component.h"

namespace engine {

class Mask : public Component {
 public:
  bool showMaskGraphic = true;
  void VisitFields(FieldVisitor& v) override { v.Field("showMaskGraphic", showMaskGraphic); }
};

}  // namespace engine
