/*
 * Passes the component's settings and calls on to a Bullet body that the physics world owns. The
 * body is never stored here: each access asks BodyOf, which first builds pending changes and may
 * return null, so every use checks the pointer. Field setters write the field first and then call
 * ApplyBodyFlags, which relies on that order. Motion calls go straight to Bullet, while position
 * belongs to the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

using physics_detail::BodyOf;

namespace {
btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

void Rigidbody::VisitFields(FieldVisitor& v) {
  v.Field("mass", mass);
  v.Field("drag", drag);
  v.Field("angularDrag", angularDrag);
  v.Field("useGravity", useGravity);
  v.Field("isKinematic", isKinematic);
  v.Field("continuous", continuous);
}

// Enabling and disabling both just mark the body as changed; BodyOf applies the pending change
// when it is next asked.
void Rigidbody::OnEnable() { physics_detail::MarkBody(this); }
void Rigidbody::OnDisable() { physics_detail::MarkBody(this); }
void Rigidbody::OnDestroy() { physics_detail::ForgetBody(this); }

void Rigidbody::SetKinematic(bool kinematic) {
  // Repeating the current value returns here, so a running body is not reset.
  if (kinematic == isKinematic) return;
  isKinematic = kinematic;
  physics_detail::ApplyBodyFlags(this);
}

void Rigidbody::SetUseGravity(bool on) {
  if (on == useGravity) return;
  useGravity = on;
  physics_detail::ApplyBodyFlags(this);
}

void Rigidbody::SetMass(float m) {
  mass = m;
  // While kinematic, the new mass stays in the field until SetKinematic(false) calls
  // ApplyBodyFlags.
  if (!isKinematic) physics_detail::ApplyBodyFlags(this);
}

glm::vec3 Rigidbody::velocity() const {
  btRigidBody* b = BodyOf(this);
  return b ? ToGlm(b->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (btRigidBody* b = BodyOf(this); b && !isKinematic) {
    b->setLinearVelocity(ToBt(v));
    // A zero velocity does not wake a sleeping body.
    if (v != glm::vec3(0.0f)) b->activate(true);
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  btRigidBody* b = BodyOf(this);
  return b ? ToGlm(b->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (btRigidBody* b = BodyOf(this); b && !isKinematic) {
    b->setAngularVelocity(ToBt(w));
    if (w != glm::vec3(0.0f)) b->activate(true);
  }
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  btRigidBody* b = BodyOf(this);
  if (!b || isKinematic) return;
  // Bullet does not move a sleeping body, so it is woken before the push.
  b->activate(true);
  float m = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
    // Bullet divides force by mass, so scaling first cancels it: f = 3 with mass 2 applies 6 and
    // accelerates by 3.
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * m)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f)); break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  btRigidBody* b = BodyOf(this);
  if (!b || isKinematic) return;
  b->activate(true);
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: b->applyTorque(ToBt(t)); break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: b->applyTorqueImpulse(ToBt(t)); break;
  }
}

void Rigidbody::SetPosition(const glm::vec3& world) {
  transform().SetPosition(world);
  // Without a body, only the transform moves.
  if (BodyOf(this)) physics_detail::QueryWorld();  // applies the move now
}

void Rigidbody::SetRotation(const glm::quat& world) {
  transform().SetRotation(world);
  if (BodyOf(this)) physics_detail::QueryWorld();
}

glm::vec3 Rigidbody::position() const { return transform().position(); }

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = BodyOf(this);
  return b && !isKinematic && !b->isActive();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = BodyOf(this)) b->activate(true);
}

void Rigidbody::Sleep() {
  if (btRigidBody* b = BodyOf(this); b && !isKinematic) {
    // Velocities are cleared so that old motion does not resume on waking.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

}  // namespace engine

PAIRFALL_COMPONENT_NAMED(engine::Rigidbody, "Rigidbody")
