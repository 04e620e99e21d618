/*
 * Wraps camera and rigid body calls so that the field code need not check for missing objects.
 * Camera functions look up the main camera on every call and use a fallback when there is none.
 * Body functions go through Body, which turns a null object or one without a rigid body into null,
 * so setters do nothing and getters return a neutral value.
 */
#include "match/FieldPhysics.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace field {

engine::Camera* MainCamera() { return engine::Camera::main(); }

// On false, origin and direction are left untouched, so they must not be used.
bool ScreenRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) {
  engine::Camera* cam = MainCamera();
  if (!cam) return false;
  engine::Ray r = cam->ScreenPointToRay(screen);
  origin = r.origin;
  direction = r.direction;
  return true;
}

glm::vec3 ScreenToWorld(glm::vec2 screen) {
  engine::Camera* cam = MainCamera();
  // The zero vector also stands for no camera, and cannot be told from a real point at the origin.
  return cam ? cam->ScreenToWorldPoint(glm::vec3(screen, 0.0f)) : glm::vec3(0.0f);
}

glm::vec2 WorldToScreen(const glm::vec3& world) {
  engine::Camera* cam = MainCamera();
  return cam ? glm::vec2(cam->WorldToScreenPoint(world)) : glm::vec2(0.0f);
}

float OrthographicSize() {
  engine::Camera* cam = MainCamera();
  // The fallback matches the size CameraMove sets.
  return cam ? cam->orthographicSize : 3.9f;
}

void SetOrthographicSize(float size) {
  if (engine::Camera* cam = MainCamera()) cam->orthographicSize = size;
}

float Aspect() {
  engine::Camera* cam = MainCamera();
  if (cam) return cam->aspect();
  // Without a camera the ratio comes from the screen, for example 1080 by 1920 gives 0.5625. The
  // same number is used when the height is zero, which avoids a division by zero.
  return engine::Screen::height() > 0 ? float(engine::Screen::width()) / float(engine::Screen::height()) : 0.5625f;
}

engine::GameObject* RaycastFromScreen(glm::vec2 screen, uint32_t mask, float maxDistance) {
  engine::Camera* cam = MainCamera();
  if (!cam) return nullptr;
  engine::RaycastHit hit;
  // Null covers both a miss and a missing camera.
  if (!engine::Physics::Raycast(cam->ScreenPointToRay(screen), hit, maxDistance, mask)) return nullptr;
  return hit.gameObject;
}

bool OverlapCapsuleAny(const glm::vec3& a, const glm::vec3& b, float radius, uint32_t mask) {
  return engine::Physics::CheckCapsule(a, b, radius, mask);
}

void SetGravity(const glm::vec3& g) { engine::Physics::SetGravity(g); }

static engine::Rigidbody* Body(engine::GameObject* go) { return go ? go->GetComponent<engine::Rigidbody>() : nullptr; }

bool HasBody(engine::GameObject* go) { return Body(go) != nullptr; }
void SetKinematic(engine::GameObject* go, bool k) {
  if (auto* b = Body(go)) b->SetKinematic(k);
}
// False also means that there is no body; use HasBody to tell this from a body moved by the
// simulation.
bool IsKinematic(engine::GameObject* go) {
  auto* b = Body(go);
  return b && b->IsKinematic();
}
void SetVelocity(engine::GameObject* go, const glm::vec3& v) {
  if (auto* b = Body(go)) b->SetVelocity(v);
}
glm::vec3 Velocity(engine::GameObject* go) {
  auto* b = Body(go);
  return b ? b->velocity() : glm::vec3(0.0f);
}
// Changes the velocity at once, by the impulse divided by the mass.
void AddImpulse(engine::GameObject* go, const glm::vec3& j) {
  if (auto* b = Body(go)) b->AddImpulse(j);
}
// Acts over the physics step, so a lasting push has to be applied again on each step.
void AddForce(engine::GameObject* go, const glm::vec3& f) {
  if (auto* b = Body(go)) b->AddForce(f, engine::ForceMode::Force);
}
void SetCollidersEnabled(engine::GameObject* go, bool on) {
  if (!go) return;
  for (auto* c : go->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(on);
}
void SetColliderEnabled(engine::GameObject* go, bool on) {
  if (!go) return;
  for (auto* c : go->GetComponents<engine::Collider>()) c->SetEnabled(on);
}

// The report already names the other object, so the receiver does not affect the result.
engine::GameObject* CollisionOther(const engine::Collision& c, engine::GameObject*) { return c.gameObject; }

}  // namespace field
