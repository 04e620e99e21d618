// Ray casts and overlap tests against the Bullet world, filtered by layer mask.
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

using physics_detail::Entry;

namespace {

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// An entry without colliders is skipped, since a query would have no Collider to report. The layer
// is tested as a bit: layer 3 passes when the mask contains 8.
bool Accepts(const btCollisionObject* o, uint32_t mask, bool triggers) {
  auto* e = static_cast<const Entry*>(o->getUserPointer());
  if (!e || e->colliders.empty()) return false;
  if (!(mask & (1u << e->layer))) return false;
  return triggers || !e->trigger;
}

// Turns Bullet's child index into a collider, which works because compound children are added in
// the order of the colliders list. For a single shape, or an index out of range such as -1, the
// first collider answers.
Collider* ColliderOf(const btCollisionObject* o, int part) {
  auto* e = static_cast<const Entry*>(o->getUserPointer());
  if (!e || e->colliders.empty()) return nullptr;
  if (e->compound && part >= 0 && part < int(e->colliders.size())) return e->colliders[part].Get();
  return e->colliders[0].Get();
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& a, const btVector3& b, uint32_t m, bool t)
      : ClosestRayResultCallback(a, b), mask(m), triggers(t) {}
  // Replaces Bullet's own group and mask test, so the caller's mask and trigger choice decide and
  // the layer matrix plays no part.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  // Bullet calls this for hits at least as near as the best so far, so the part kept last belongs
  // to the closest hit. For a compound shape the triangle index carries the child's index.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  uint32_t mask;
  bool triggers;
  int part = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* self, uint32_t m, bool t) : self(self), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && Accepts(o, mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // A positive distance is a gap between the shapes, not an overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe can arrive as either side; the other side's object and index name the collider
    // found.
    bool firstIsSelf = w0->getCollisionObject() == self;
    const btCollisionObject* other = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
    if (Collider* c = ColliderOf(other, firstIsSelf ? i1 : i0))
      if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
  const btCollisionObject* self;
  uint32_t mask;
  bool triggers;
  std::vector<Collider*> found;
};

// The probe is never added to the world and lives for this one call, so the shape has to outlast
// the call and nothing more.
std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& t, uint32_t mask, bool triggers) {
  btDiscreteDynamicsWorld& w = physics_detail::QueryWorld();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(t);
  OverlapCallback cb(&probe, mask, triggers);
  w.contactTest(&probe, cb);
  return cb.found;
}

}  // namespace

// QueryWorld applies pending changes first, so the ray sees the scene as it is now. A miss, or a
// call during the step, leaves hit untouched. A zero direction is cast along +z.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, bool hitTriggers) {
  if (InStep()) return false;
  btDiscreteDynamicsWorld& w = physics_detail::QueryWorld();
  glm::vec3 dir = glm::length(ray.direction) > 0 ? glm::normalize(ray.direction) : glm::vec3(0, 0, 1);
  // Very long rays lose float precision; nothing in a level is this far away.
  float len = std::clamp(maxDistance, 0.0f, 1e5f);
  btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * len);
  RayCallback cb(from, to, layerMask, hitTriggers);
  w.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit = {};
  hit.collider = ColliderOf(cb.m_collisionObject, cb.part);
  if (!hit.collider) return false;
  hit.gameObject = hit.collider->gameObject();
  hit.rigidbody = hit.collider->attachedRigidbody();
  hit.point = ToGlm(cb.m_hitPointWorld);
  hit.normal = ToGlm(cb.m_hitNormalWorld);
  // The fraction runs from 0 to 1 along the ray: 0.2 of a 50 unit ray is a distance of 10.
  hit.distance = cb.m_closestHitFraction * len;
  return true;
}

std::vector<Collider*> Physics::OverlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius,
                                               uint32_t layerMask, bool hitTriggers) {
  if (InStep()) return {};
  glm::vec3 axis = p1 - p0;
  float len = glm::length(axis);
  btTransform t;
  t.setIdentity();
  t.setOrigin(ToBt((p0 + p1) * 0.5f));
  // A segment shorter than this has no usable direction; the capsule is then practically a sphere
  // and needs no turning.
  if (len > 1e-6f) {
    // Bullet's capsule runs along y; turn y onto the segment.
    btVector3 y(0, 1, 0), d = ToBt(axis / len);
    btVector3 c = y.cross(d);
    float dot = y.dot(d);
    // When d is parallel to y the cross product vanishes and gives no axis: the same direction
    // needs no turn, the opposite one half a turn about x. Otherwise, for d = (1, 0, 0), the axis
    // is (0, 0, -1) and the angle 90 degrees.
    if (c.length2() < 1e-12f) t.setRotation(dot > 0 ? btQuaternion::getIdentity() : btQuaternion(1, 0, 0, 0));
    else t.setRotation(btQuaternion(c.normalized(), std::acos(std::clamp(dot, -1.0f, 1.0f))));
  }
  // Bullet's height is the distance between the two sphere centres, which is just the segment
  // length.
  btCapsuleShape cap(std::max(radius, 1e-4f), len);
  return Overlap(cap, t, layerMask, hitTriggers);
}

bool Physics::CheckCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, uint32_t layerMask,
                           bool hitTriggers) {
  return !OverlapCapsule(p0, p1, radius, layerMask, hitTriggers).empty();
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& c, float radius, uint32_t layerMask, bool hitTriggers) {
  if (InStep()) return {};
  btSphereShape s(std::max(radius, 1e-4f));
  btTransform t;
  t.setIdentity();
  t.setOrigin(ToBt(c));
  return Overlap(s, t, layerMask, hitTriggers);
}

}  // namespace engine
