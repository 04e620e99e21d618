#pragma once
// Internal: the Bullet world behind Physics, Rigidbody and Collider. Not for game code.
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

namespace physics_detail {

// One Bullet object: a Rigidbody with its colliders, or a static collider, or a trigger.
struct Entry {
  uint64_t serial = 0;
  Handle<GameObject> go;  // whose transform the object follows
  Handle<Rigidbody> rb;   // the body (for a trigger: the body it belongs to, if any)
  std::vector<Handle<Collider>> colliders;  // compound children in order (one for a static/trigger)
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  std::unique_ptr<btRigidBody> body;
  bool isBody = false;     // a Rigidbody's own object
  bool trigger = false;
  bool compound = false;
  bool dynamic = false;    // as last given to Bullet: a body that is not kinematic
  int layer = 0;
  uint32_t matrixVersion = 0;
  glm::vec3 lastPos{0.0f};
  glm::quat lastRot{1, 0, 0, 0};
  glm::vec3 lastScale{1.0f};

  bool Dynamic() const;
  bool HasBody() const { return rb.IsValid(); }
};

void MarkCollider(Collider* c);
void MarkBody(Rigidbody* rb);
void ForgetCollider(Collider* c);
void ForgetBody(Rigidbody* rb);
// The Bullet body of rb, built now if changes are pending; nullptr when it has none.
btRigidBody* BodyOf(const Rigidbody* rb);
// Called by Rigidbody::SetKinematic and friends once its fields have changed.
void ApplyBodyFlags(Rigidbody* rb);
float StepDt();
// The world for queries, with pending changes and moved transforms applied first.
btDiscreteDynamicsWorld& QueryWorld();

}  // namespace physics_detail
}  // namespace engine
