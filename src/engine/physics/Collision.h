#pragma once
// What OnCollisionEnter / OnTriggerEnter receive: the other side of a new contact. Built
// during the fixed step, delivered after it; the pointers are checked alive at delivery.
#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Collider;
class Rigidbody;

struct Collision {
  GameObject* gameObject = nullptr;  // the other object (the one carrying the other collider)
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other body, nullptr for a static collider
  glm::vec3 point{0.0f};             // a contact point in world space
  glm::vec3 normal{0.0f};            // from the other side towards the receiver
  glm::vec3 relativeVelocity{0.0f};  // receiver's velocity minus the other's at first contact
};

}  // namespace engine
