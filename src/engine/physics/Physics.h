#pragma once
// The physics world on Bullet: gravity, the layer collision matrix, queries and the fixed
// step. The step runs from the frame loop's fixed-step hook; contacts that begin during a
// step are queued and delivered (OnCollisionEnter / OnTriggerEnter, to both objects) from the
// post-fixed-step hook, never from inside Bullet. A body that is not dynamic (kinematic or
// static) touching another non-dynamic one reports nothing, so a held item brushing a wall
// is not a drop; a trigger still reports a kinematic body entering it.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  Rigidbody* rigidbody = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

struct PhysicsStats {
  int steps = 0;
  double lastStepMs = 0;    // whole step: sync, Bullet, write-back, contact scan
  double lastBulletMs = 0;  // Bullet's own share
  int bodies = 0;
  int activeBodies = 0;
};

class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;

  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& g);

  // Layer collision matrix (symmetric); every pair collides by default.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static uint32_t CollisionMask(int layer);  // layers that layer collides with

  // Nearest collider hit within maxDistance on a layer in mask.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f, uint32_t layerMask = kAllLayers,
                      bool hitTriggers = true);
  // Colliders on a layer in mask that overlap the capsule between p0 and p1 (sphere ends).
  static std::vector<Collider*> OverlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius,
                                               uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  static bool CheckCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, uint32_t layerMask = kAllLayers,
                           bool hitTriggers = true);
  static std::vector<Collider*> OverlapSphere(const glm::vec3& c, float radius, uint32_t layerMask = kAllLayers,
                                              bool hitTriggers = true);

  // The frame loop calls these through its hooks; tools and benchmarks may call them directly.
  static void Step(float dt);
  static void DeliverContacts();
  // Applies pending collider and body changes and moved transforms now.
  static void SyncTransforms();
  static bool InStep();  // true only while Bullet is stepping
  static const PhysicsStats& Stats();
  // Drops every body and resets gravity and the matrix (tests).
  static void Reset();
};

}  // namespace engine
