/*
 * Simulates short-lived particles on the CPU and draws them as rotated, tinted squares. Play
 * empties the list, resets the clock and emits the burst; Update then adds particles at the steady
 * rate, ends or restarts the cycle, and moves, ages and removes what is live. Populate only reads
 * the list and turns each particle into one quad. Emission and movement are separate: after Stop,
 * or when a cycle without loop ends, Update still carries the live particles to the end of their
 * lifetime.
 */
#include "services/ParticleSystem.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"

PAIRFALL_COMPONENT_NAMED(VERodo::ParticleSystem, "ParticleSystem")

namespace VERodo {

void ParticleSystem::VisitFields(engine::FieldVisitor& v) {
  v.Field("duration", duration);
  v.Field("loop", loop);
  v.Field("playOnAwake", playOnAwake);
  v.Field("burstCount", burstCount);
  v.Field("rateOverTime", rateOverTime);
  v.Field("startLifetimeMin", startLifetimeMin);
  v.Field("startLifetimeMax", startLifetimeMax);
  v.Field("startSpeedMin", startSpeedMin);
  v.Field("startSpeedMax", startSpeedMax);
  v.Field("startSizeMin", startSizeMin);
  v.Field("startSizeMax", startSizeMax);
  v.Field("endSizeFactor", endSizeFactor);
  v.Field("shapeRadius", shapeRadius);
  v.Field("spreadDegrees", spreadDegrees);
  v.Field("gravity", gravity);
  v.Field("drag", drag);
  v.Field("startColor", startColor);
  v.Field("endColor", endColor);
  v.Field("sprite", sprite);
  v.Field("maxParticles", maxParticles);
  v.Field("raycastTarget", raycastTarget);
}

void ParticleSystem::Awake() {
  // Overwrites whatever value the flag held before Awake, so the effect does not take pointer
  // hits.
  raycastTarget = false;
  if (playOnAwake) Play();
}

// The burst is emitted at once from the transform's current position, so an object has to be moved
// before Play is called, as ParticlePoolObject::Play does.
void ParticleSystem::Play() {
  Clear();
  playing_ = true;
  time_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int n) {
  glm::vec3 origin = transform().position();
  // Particles beyond maxParticles are dropped, not postponed: with 190 live and a limit of 200, a
  // burst of 20 adds 10.
  for (int i = 0; i < n && int(particles_.size()) < maxParticles; ++i) {
    float half = glm::radians(spreadDegrees) * 0.5f;
    // Angles are centred on straight up. A spread of 360 gives -90 to 270 degrees, the full
    // circle; a spread of 60 gives 60 to 120 degrees.
    float a = glm::half_pi<float>() + engine::Random::Range(-half, half);
    glm::vec3 dir(std::cos(a), std::sin(a), 0);
    // The square root spreads the starting points evenly over the area. A quarter of the draws lie
    // below 0.25 and land within half the radius, which is a quarter of the disc.
    float r = shapeRadius * std::sqrt(engine::Random::Range(0.0f, 1.0f));
    Particle p;
    p.position = origin + dir * r;
    p.velocity = dir * engine::Random::Range(startSpeedMin, startSpeedMax);
    p.age = 0;
    // The lower bound keeps the division by lifetime in Populate away from zero.
    p.lifetime = std::max(0.01f, engine::Random::Range(startLifetimeMin, startLifetimeMax));
    p.size = engine::Random::Range(startSizeMin, startSizeMax);
    p.rotation = engine::Random::Range(0.0f, 360.0f);
    p.spin = engine::Random::Range(-180.0f, 180.0f);
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  float dt = engine::Time::deltaTime();
  if (playing_) {
    time_ += dt;
    if (rateOverTime > 0) {
      // Carries the fraction of a particle over to the next frame. At a rate of 30 and 0.02
      // seconds per frame the debt is 0.6 and nothing is emitted; next it is 1.2, one particle is
      // emitted and 0.2 remains.
      emitDebt_ += rateOverTime * dt;
      int n = int(emitDebt_);
      emitDebt_ -= float(n);
      Emit(n);
    }
    if (time_ >= duration) {
      if (loop) {
        time_ = 0;
        Emit(burstCount);
      } else {
        playing_ = false;
      }
    }
  }
  // With drag 1.5 and a 0.02 second frame the factor is 0.97. A frame longer than about 0.67
  // seconds would make it negative and turn the velocity round, hence the floor at zero.
  float damp = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity * damp + gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Populate(engine::UiDrawContext& ctx) {
  if (particles_.empty()) return;
  engine::Sprite* sp = sprite.empty() ? nullptr : engine::SpriteCache::Get(sprite);
  engine::UiTexture* tex = sp ? &sp->texture : nullptr;
  for (const Particle& p : particles_) {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    glm::vec4 c = startColor + (endColor - startColor) * t;
    c *= color;
    c.a *= ctx.alpha;
    // Half the side length, shrinking or growing with age. For size 40 and endSizeFactor 0.2 it is
    // 20 at birth, 12 halfway and 4 at the end.
    float s = p.size * (1 + (endSizeFactor - 1) * t) * 0.5f;
    float rad = glm::radians(p.rotation);
    // The second axis is the first turned by 90 degrees, so adding and subtracting both from the
    // centre gives a rotated square. The corner order in q has to match the one in uv.
    glm::vec2 ax(std::cos(rad) * s, std::sin(rad) * s), ay(-ax.y, ax.x);
    glm::vec2 c0(p.position);
    glm::vec2 q[4] = {c0 - ax - ay, c0 - ax + ay, c0 + ax + ay, c0 + ax - ay};
    glm::vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    ctx.mesh->AddQuad(tex, q, uv, engine::PackColor(c), ctx.clip);
  }
}

}  // namespace VERodo
