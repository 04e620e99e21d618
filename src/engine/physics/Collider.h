#pragma once
// The collision shape of an object. One component type for every primitive, so a template
// names its shape as a word: "box", "sphere", "capsule", "cylinder" or "hull" (the convex
// hull of a named model). Sizes are in the object's own space and scale with its transform.
// An unknown shape, or a hull of an unknown model, is logged and becomes a box.
#include <glm/glm.hpp>

#include <string>

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule, Cylinder, Hull };

class Collider : public Component {
 public:
  // Editor fields.
  std::string shape = "box";
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};   // box: full extents
  float radius = 0.5f;    // sphere, capsule, cylinder
  float height = 2.0f;    // capsule (tip to tip), cylinder
  int direction = 1;      // axis of capsule and cylinder: 0 x, 1 y, 2 z
  std::string model;      // hull: model whose points it wraps
  bool isTrigger = false;
  float friction = 0.5f;
  float restitution = 0.0f;
  float rollingFriction = 0.0f;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // After changing fields in code: rebuild the shape before the next step or query.
  void Refresh();
  void SetTrigger(bool trigger);
  // The body this collider is part of (on this object or the nearest parent), or nullptr.
  Rigidbody* attachedRigidbody() const;
  // The shape actually used (Box when the named one is unknown).
  ColliderShape ResolvedShape() const;
};

}  // namespace engine
