/*
 * Exposes a collider's editable fields and passes its changes on to the physics world. Enabling,
 * disabling, destroying, Refresh and SetTrigger do not touch Bullet themselves: they mark the
 * collider, and the world rebuilds its shape before the next step or query. During that rebuild
 * the world asks ResolvedShape which shape to build and attachedRigidbody which body, if there is
 * one, the collider joins.
 */
#include "engine/physics/Collider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/HullSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

void Collider::VisitFields(FieldVisitor& v) {
  v.Field("shape", shape);
  v.Field("center", center);
  v.Field("size", size);
  v.Field("radius", radius);
  v.Field("height", height);
  v.Field("direction", direction);
  v.Field("model", model);
  v.Field("isTrigger", isTrigger);
  v.Field("friction", friction);
  v.Field("restitution", restitution);
  v.Field("rollingFriction", rollingFriction);
}

void Collider::OnEnable() { physics_detail::MarkCollider(this); }
void Collider::OnDisable() { physics_detail::MarkCollider(this); }
void Collider::OnDestroy() { physics_detail::ForgetCollider(this); }

void Collider::Refresh() { physics_detail::MarkCollider(this); }

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger) return;
  isTrigger = trigger;
  Refresh();
}

Rigidbody* Collider::attachedRigidbody() const {
  GameObject* go = gameObject();
  Rigidbody* rb = go ? go->GetComponentInParent<Rigidbody>() : nullptr;
  // When the nearest body is disabled or being destroyed the answer is nullptr; the search does
  // not go on to a body further up.
  return rb && rb->enabled() && !rb->IsDestroyPending() ? rb : nullptr;
}

ColliderShape Collider::ResolvedShape() const {
  const std::string where = gameObject() ? gameObject()->Path() : std::string("?");
  if (shape == "box") return ColliderShape::Box;
  if (shape == "sphere") return ColliderShape::Sphere;
  if (shape == "capsule") return ColliderShape::Capsule;
  if (shape == "cylinder") return ColliderShape::Cylinder;
  if (shape == "hull") {
    auto pts = HullSource::Points(model);
    // Fewer than four points cannot enclose a volume. HullPoints in the physics world uses the
    // same limit.
    if (pts && pts->size() >= 4) return ColliderShape::Hull;
    log::Error("PHYSICS: {}: unknown model \"{}\" for a hull collider; using a box", where, model);
    return ColliderShape::Box;
  }
  log::Error("PHYSICS: {}: unknown collider shape \"{}\"; using a box", where, shape);
  return ColliderShape::Box;
}

}  // namespace engine

PAIRFALL_COMPONENT_NAMED(engine::Collider, "Collider")
