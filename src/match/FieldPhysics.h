#pragma once
// The few physics and camera operations the field uses, in one place: bodies of items and
// walls, the ray under a finger, the tray's overlap test and the camera conversions.
#include <glm/glm.hpp>

#include <cstdint>

namespace engine {
class GameObject;
class Camera;
struct Collision;
}  // namespace engine

namespace field {

engine::Camera* MainCamera();
// The ray from the main camera through a screen point (pixels, origin bottom-left).
bool ScreenRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction);
// World point under a screen point, on the camera's near plane.
glm::vec3 ScreenToWorld(glm::vec2 screen);
glm::vec2 WorldToScreen(const glm::vec3& world);
float OrthographicSize();
void SetOrthographicSize(float size);
float Aspect();

// First object on the layers of mask hit by the ray from the camera through screen.
engine::GameObject* RaycastFromScreen(glm::vec2 screen, uint32_t mask, float maxDistance);
// Whether any collider on the mask overlaps the capsule.
bool OverlapCapsuleAny(const glm::vec3& a, const glm::vec3& b, float radius, uint32_t mask);

void SetGravity(const glm::vec3& g);

bool HasBody(engine::GameObject* go);
void SetKinematic(engine::GameObject* go, bool kinematic);
bool IsKinematic(engine::GameObject* go);
void SetVelocity(engine::GameObject* go, const glm::vec3& v);
glm::vec3 Velocity(engine::GameObject* go);
void AddImpulse(engine::GameObject* go, const glm::vec3& impulse);
void AddForce(engine::GameObject* go, const glm::vec3& force);
// Every collider on the object and below it.
void SetCollidersEnabled(engine::GameObject* go, bool on);
void SetColliderEnabled(engine::GameObject* go, bool on);  // the object's own colliders only

// The other object of a collision report (receiver given for symmetry checks).
engine::GameObject* CollisionOther(const engine::Collision& c, engine::GameObject* receiver);

}  // namespace field
