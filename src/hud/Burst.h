#pragma once
// A small particle burst for the HUD: coloured bits fly out of the object and fade.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class Burst : public engine::Component {
 public:
  int count = 12;
  float radius = 160;
  float duration = 0.8f;
  float size = 22;
  float gravity = -300;  // pixels: ribbons fall, sparks rise
  glm::vec4 color{1, 0.85f, 0.3f, 1};
  bool rainbow = false;

  void VisitFields(engine::FieldVisitor& v) override;
  void Play();
};

// Plays every Burst on the object (no-op without one).
void PlayBurst(engine::GameObject* go);
