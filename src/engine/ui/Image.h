#pragma once
// A UI image: a sprite (or a plain colour) drawn in its rect, simple, 9-sliced or filled.
#include <string>

#include "engine/scene/Component.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Component {
 public:
  std::string sprite;  // resource path, e.g. "Sprite/Coins"; empty draws the colour only
  glm::vec4 color{1.0f};
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool raycastTarget = true;

  void VisitFields(FieldVisitor& v) override {
    v.Field("sprite", sprite);
    v.Field("color", color);
    v.Enum("type", type);
    v.Enum("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
    v.Field("raycastTarget", raycastTarget);
  }
};

}  // namespace engine
