#pragma once
// A pooled floating label (the combo "x3" over the tray): rises while it fades, then goes
// back to its pool.
#include <glm/glm.hpp>

#include <string>

#include "frame/PoolObject.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class FlyText : public VERodo::PoolObject {
 public:
  engine::ComponentRef<engine::Text> text;
  engine::ComponentRef<engine::Image> image;
  glm::vec4 textColor{1, 0, 0, 1};
  glm::vec4 imageColor{1, 1, 1, 1};
  // World units of the rise; UI world space is screen pixels, so HUD templates set it larger.
  float riseDistance = 1.0f;

  void VisitFields(engine::FieldVisitor& v) override;
  void Init() override;
  void Show(const std::string& text, glm::vec3 worldPosition);
  void Jump(const std::string& text, glm::vec3 worldPosition, float jumpShift);

 private:
  void ApplyAlpha(float a);
};
