#pragma once
// Base of everything the UI renderer draws (images, labels): a colour, whether it catches
// pointer rays, and how it fills the draw list.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class RectTransform;

struct UiDrawContext {
  UiMesh* mesh = nullptr;
  glm::mat4 world{1.0f};   // local -> screen pixels
  float alpha = 1.0f;      // product of the canvas groups above
  const Rect* clip = nullptr;  // screen clip rect of the masks above
  float pixelScale = 1.0f;     // screen pixels per local unit (x axis)
};

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  virtual void Populate(UiDrawContext& ctx) = 0;
  // Whether a pointer at this local point hits (the rect test is done by the caller).
  virtual bool HitLocal(glm::vec2 /*local*/) const { return true; }
  RectTransform* rectTransform() const;
};

}  // namespace engine
