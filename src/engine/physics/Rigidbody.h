#pragma once
// A simulated body on Bullet. Mass 1 by default, so an impulse of J changes the velocity by
// J and a force F held for one fixed step changes it by F / 60. Colliders on this object and
// on children without a body of their own make up its shape.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

enum class ForceMode {
  Force = 0,           // acts during the next fixed step only (newtons)
  Impulse = 1,         // instant change of momentum
  VelocityChange = 2,  // instant change of velocity, mass ignored
  Acceleration = 3,    // like Force, mass ignored
};

class Rigidbody : public Component {
 public:
  // Editor fields.
  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second, 0..1
  float angularDrag = 0.05f;  // angular damping per second, 0..1
  bool useGravity = true;
  bool isKinematic = false;
  bool continuous = false;  // swept collision against fast motion

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Switching wakes the body and keeps it where its transform is; the velocity starts at zero.
  void SetKinematic(bool kinematic);
  bool IsKinematic() const { return isKinematic; }
  void SetUseGravity(bool on);
  void SetMass(float m);

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const glm::vec3& w);
  void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
  void AddImpulse(const glm::vec3& j) { AddForce(j, ForceMode::Impulse); }
  void AddTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);

  // Teleports the body (and its transform) now.
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  glm::vec3 position() const;

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();
};

}  // namespace engine
