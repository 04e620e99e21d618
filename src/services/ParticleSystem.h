#pragma once
// A small CPU particle system: bursts and a steady rate from a point or a circle, speed,
// gravity, lifetime, size and colour over life. Under a canvas it draws through the UI
// renderer (positions in screen pixels); elsewhere it simulates and exposes its particles.
#include <vector>

#include "engine/ui/Graphic.h"

namespace VERodo {

struct Particle {
  glm::vec3 position;
  glm::vec3 velocity;
  float age, lifetime, size, spin, rotation;
};

class ParticleSystem : public engine::Graphic {
 public:
  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  int burstCount = 20;
  float rateOverTime = 0;
  float startLifetimeMin = 0.4f, startLifetimeMax = 0.8f;
  float startSpeedMin = 200, startSpeedMax = 600;
  float startSizeMin = 20, startSizeMax = 40;
  float endSizeFactor = 0.2f;
  float shapeRadius = 0;
  float spreadDegrees = 360;  // around +y
  glm::vec3 gravity{0, -900, 0};
  float drag = 1.5f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1, 1, 1, 0};
  std::string sprite;
  int maxParticles = 200;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void Populate(engine::UiDrawContext& ctx) override;

  void Play();
  void Stop();  // no new particles; live ones finish
  void Clear();
  bool isPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }

 private:
  void Emit(int n);
  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0, emitDebt_ = 0;
};

}  // namespace VERodo
