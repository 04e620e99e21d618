/*
 * Keeps a Bullet world matched to the scene's colliders and rigid bodies. Components queue their
 * ids as dirty; ProcessDirty later turns them into Entry records, a body together with its solid
 * colliders or a trigger or bodiless collider by itself. Step pushes changed transforms in, damps
 * nearly still bodies, runs Bullet once, writes awake bodies back and scans for new contacts,
 * which wait in a queue until DeliverContacts calls the components. Shared data sits in one State,
 * and bodies must not be rebuilt while inStep is set, so BodyOf and SyncTransforms return early
 * then.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <unordered_set>

#include "engine/app/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HullSource.h"
#include "engine/physics/PairSet.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace physics_detail {

namespace {

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Sleep once a whole touching group has stayed under these speeds for kSleepAfter seconds.
constexpr float kSleepLinear = 0.5f, kSleepAngular = 0.8f, kSleepAfter = 0.5f;
// Speeds under which an awake body is all but stopped (m/s, rad/s), and the share of speed it
// keeps: a heap comes to rest instead of creeping and rocking for seconds.
constexpr float kRestLinear = 0.3f, kRestAngular = 0.5f, kRestFactor = 0.05f, kRestFloor = 0.005f;

// Kept as handles because objects can be destroyed between the scan and the delivery. Index 0 is
// Bullet's body A and index 1 its body B in each array.
struct ContactEvent {
  Handle<GameObject> go[2];
  Handle<Collider> col[2];
  Handle<Rigidbody> rb[2];
  glm::vec3 point{0.0f};
  glm::vec3 normalOnB{0.0f};  // Bullet's normal: from B towards A
  glm::vec3 vel[2]{};
  bool trigger = false;
};

bool PairAllowed(const Entry& a, const Entry& b) {
  // A trigger below a body records that body too, so it does not report the body it belongs to.
  if (!a.rb.Id().IsNull() && a.rb.Id() == b.rb.Id()) return false;  // parts of one body
  if (a.go.Id() == b.go.Id()) return false;
  if (a.Dynamic() || b.Dynamic()) return true;
  // Neither side is simulated: only a trigger meeting a body reports.
  return (a.trigger || b.trigger) && (a.HasBody() || b.HasBody());
}

struct Filter : btOverlapFilterCallback {
  // Installing this callback replaces Bullet's default group and mask test, so that test is
  // repeated here before the finer rules of PairAllowed.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* e0 = static_cast<Entry*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* e1 = static_cast<Entry*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!e0 || !e1) return true;
    return PairAllowed(*e0, *e1);
  }
};

struct DynamicsWorld final : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  // Removing a body frees its pairs' manifolds, but not the predictive ones of continuous
  // collision, which Bullet keeps until the next step: they would still point at the body
  // once it is freed.
  void ReleasePredictiveContactsOf(const btCollisionObject* body) {
    // Runs backwards because removeAtIndex changes what sits at and after the removed place.
    for (int i = m_predictiveManifolds.size() - 1; i >= 0; --i) {
      btPersistentManifold* m = m_predictiveManifolds[i];
      if (m->getBody0() != body && m->getBody1() != body) continue;
      m_predictiveManifolds.removeAtIndex(i);
      m_dispatcher1->releaseManifold(m);
    }
  }
};

struct State {
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<DynamicsWorld> world;
  Filter filter;
  // Insertion-ordered maps keep stepping and contact order the same from run to run.
  std::map<uint64_t, std::unique_ptr<Entry>> bodies;   // by Rigidbody id
  std::map<uint64_t, std::unique_ptr<Entry>> statics;  // by Collider id: static colliders, triggers
  // Tells ProcessDirty which body has to be rebuilt when one of its colliders changes or goes
  // away.
  std::unordered_map<uint64_t, uint64_t> colliderBody;  // collider id -> body id it is part of
  // The maps' entries in map order, for the per-step loops; rebuilt after the maps change.
  std::vector<Entry*> bodyList, staticList;
  // Must be set whenever bodies or statics gains or loses an entry; otherwise the lists would keep
  // raw pointers to freed entries.
  bool listsStale = true;
  std::vector<ObjectId> dirtyColliders;
  std::vector<ObjectId> dirtyBodies;
  // Reduced hull points by model name, filled by HullPoints and shared by the colliders that use
  // the model.
  std::map<std::string, std::vector<btVector3>> hulls;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  // Bit b of row a is set while layers a and b collide. Both halves are kept equal.
  uint32_t matrix[32];
  // Raised when the matrix changes. An entry remembers the version it was added under, and
  // SyncEntry adds it again when the two differ.
  uint32_t matrixVersion = 1;
  PairSet touching, touchingNow;  // pairs in contact after the last step, and being rebuilt
  std::vector<ContactEvent> queue;
  bool inStep = false;
  bool hooked = false;
  float stepDt = 1.0f / 60.0f;
  // Serials start at 1, so a pair key is never the zero that PairSet uses for an empty slot.
  uint64_t nextSerial = 1;
  PhysicsStats stats;
  State() { std::fill(std::begin(matrix), std::end(matrix), 0xffffffffu); }
};

State& S() {
  static State s;
  return s;
}

// The Bullet world, made on first use together with the frame hooks that step it.
DynamicsWorld& BulletWorld() {
  State& s = S();
  if (!s.world) {
    s.config = std::make_unique<btDefaultCollisionConfiguration>();
    s.dispatcher = std::make_unique<btCollisionDispatcher>(s.config.get());
    s.broadphase = std::make_unique<btDbvtBroadphase>();
    s.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    s.world = std::make_unique<DynamicsWorld>(s.dispatcher.get(), s.broadphase.get(), s.solver.get(),
                                                        s.config.get());
    s.world->getPairCache()->setOverlapFilterCallback(&s.filter);
    s.world->setGravity(ToBt(s.gravity));
    // Pushes overlapping bodies apart without turning that correction into lasting speed.
    s.world->getSolverInfo().m_splitImpulse = true;
    gDeactivationTime = kSleepAfter;
  }
  // Kept apart from the world's own creation: Reset drops the world but not the hooks, and a
  // second registration would step twice a tick.
  if (!s.hooked) {
    s.hooked = true;
    FrameHooks::AddFixedStep([](float dt) { Physics::Step(dt); });
    FrameHooks::AddPostFixedStep([] { Physics::DeliverContacts(); });
  }
  return *s.world;
}

// Gives nullptr when the object is gone or is not a T, so queued ids may outlive their components.
template <class T>
T* Find(ObjectId id) {
  return dynamic_cast<T*>(Object::Find(id));
}

// The clamp keeps the later shifts by layer within 32 bits; a missing object counts as layer 0.
int LayerOf(GameObject* go) { return go ? std::clamp(go->layer(), 0, 31) : 0; }

// Returns a pointer into the cache, which stays valid as more models are added because map nodes
// do not move. A failed lookup is not cached, so a model that becomes known later is found then.
const std::vector<btVector3>* HullPoints(const std::string& model) {
  State& s = S();
  auto it = s.hulls.find(model);
  if (it != s.hulls.end()) return &it->second;
  auto pts = HullSource::Points(model);
  if (!pts || pts->size() < 4) return nullptr;
  // Let Bullet reduce the cloud to the hull's corners; fewer points, faster contacts.
  btConvexHullShape tmp;
  // Passing false puts off the bounds update, which then runs once after the last point instead of
  // once per point.
  for (auto& p : *pts) tmp.addPoint(ToBt(p), false);
  tmp.recalcLocalAabb();
  tmp.optimizeConvexHull();
  std::vector<btVector3> out(tmp.getUnscaledPoints(), tmp.getUnscaledPoints() + tmp.getNumPoints());
  return &(s.hulls[model] = std::move(out));
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c) {
  // Takes three makers and runs just the one for the chosen axis. A direction other than 0 or 2
  // means y.
  auto axisShape = [&](auto x, auto y, auto z) -> std::unique_ptr<btCollisionShape> {
    if (c.direction == 0) return std::unique_ptr<btCollisionShape>(x());
    if (c.direction == 2) return std::unique_ptr<btCollisionShape>(z());
    return std::unique_ptr<btCollisionShape>(y());
  };
  switch (c.ResolvedShape()) {
    case ColliderShape::Sphere: return std::make_unique<btSphereShape>(std::max(c.radius, 1e-4f));
    case ColliderShape::Capsule: {
      // Bullet wants the length between the sphere centres: height 2 and radius 0.5 give 2 - 1 =
      // 1. A height below the diameter, such as 0.8 with radius 0.5, gives 0 and so a sphere.
      float r = std::max(c.radius, 1e-4f), h = std::max(c.height - 2 * r, 0.0f);
      return axisShape([&] { return new btCapsuleShapeX(r, h); }, [&] { return new btCapsuleShape(r, h); },
                       [&] { return new btCapsuleShapeZ(r, h); });
    }
    case ColliderShape::Cylinder: {
      // Cylinders and boxes take half extents, so height 2 becomes 1.
      float r = std::max(c.radius, 1e-4f), h = std::max(c.height * 0.5f, 1e-4f);
      return axisShape([&] { return new btCylinderShapeX(btVector3(h, r, r)); },
                       [&] { return new btCylinderShape(btVector3(r, h, r)); },
                       [&] { return new btCylinderShapeZ(btVector3(r, r, h)); });
    }
    case ColliderShape::Hull: {
      const auto* pts = HullPoints(c.model);
      if (pts) {
        auto hull = std::make_unique<btConvexHullShape>(&(*pts)[0].x(), int(pts->size()), int(sizeof(btVector3)));
        hull->setMargin(0.02f);
        return hull;
      }
      break;  // ResolvedShape already said Box; cannot happen
    }
    case ColliderShape::Box: break;
  }
  return std::make_unique<btBoxShape>(ToBt(glm::max(c.size * 0.5f, glm::vec3(1e-4f))));
}

// Bullet leaves sleeping neighbours where they are when a body goes; wake them so a heap
// does not hang in the air around a gap.
void WakeTouching(const btCollisionObject* body) {
  btDispatcher* d = BulletWorld().getDispatcher();
  for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* other = m->getBody0() == body ? m->getBody1() : m->getBody1() == body ? m->getBody0() : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

// Neighbours are woken first, because removal also deletes the contact manifolds used to find
// them. An entry that is not in the world is left alone.
void RemoveFromWorld(Entry& e) {
  if (!e.body || !e.body->isInWorld()) return;
  WakeTouching(e.body.get());
  BulletWorld().removeRigidBody(e.body.get());
  BulletWorld().ReleasePredictiveContactsOf(e.body.get());
}

// The layer becomes one group bit, layer 3 giving 8, and its matrix row becomes the mask. Bullet
// reads both on insertion, so a change of either needs a removal and a new add.
void AddToWorld(Entry& e) {
  State& s = S();
  e.layer = LayerOf(e.go.Get());
  e.matrixVersion = s.matrixVersion;
  BulletWorld().addRigidBody(e.body.get(), int(1u << e.layer), int(s.matrix[e.layer]));
}

// Applies the Rigidbody's settings to the Bullet body, both for a new body and for one being
// switched. The shape must have its final scale already, since inertia and the bounding sphere are
// read from it.
void SetupBodyFlags(Entry& e, Rigidbody& rb) {
  btRigidBody& b = *e.body;
  e.dynamic = !rb.isKinematic;
  // Clears just these two bits, so the no-contact-response flag of a body without colliders
  // survives a switch.
  int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.isKinematic) {
    b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setActivationState(DISABLE_DEACTIVATION);
    b.setCcdMotionThreshold(0);
  } else {
    b.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    float mass = std::max(rb.mass, 1e-4f);
    if (e.shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) inertia = btVector3(1, 1, 1) * mass * 0.1f;
    else e.shape->calculateLocalInertia(mass, inertia);
    b.setMassProps(mass, inertia);
    // Forced, because setActivationState does not leave DISABLE_DEACTIVATION, the state a formerly
    // kinematic body is in.
    b.forceActivationState(ACTIVE_TAG);
    b.setDeactivationTime(0);
    b.setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (rb.continuous) {
      btVector3 c;
      btScalar r;
      // Sweeping starts once a step's motion exceeds 0.4 of the bounding radius. For a radius of
      // 0.5 that is 0.2 units, swept with a sphere of radius 0.175.
      e.shape->getBoundingSphere(c, r);
      b.setCcdMotionThreshold(r * 0.4f);
      b.setCcdSweptSphereRadius(r * 0.35f);
    } else {
      b.setCcdMotionThreshold(0);
    }
  }
  b.updateInertiaTensor();
  b.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
  // Comes after the mass, because Bullet turns the acceleration into a force with the mass set at
  // that moment. The flag stops the world from giving its own gravity back when the body is added.
  if (rb.useGravity) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(ToBt(S().gravity));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
}

// Also records the pose as the last one seen, so the next sync does not take it for a move.
// Setting the interpolation transform too keeps Bullet from reading the placement as motion.
void PlaceFromTransform(Entry& e) {
  GameObject* go = e.go.Get();
  if (!go) return;
  e.lastPos = go->transform().position();
  e.lastRot = go->transform().rotation();
  btTransform t = ToBt(e.lastPos, e.lastRot);
  e.body->setWorldTransform(t);
  e.body->setInterpolationWorldTransform(t);
}

// Bullet gets absolute values, while lastScale keeps the signed scale that SyncEntry compares
// with.
void ApplyScale(Entry& e, const glm::vec3& scale) {
  e.lastScale = scale;
  e.shape->setLocalScaling(ToBt(glm::abs(scale)));
}

void RemoveStatic(uint64_t colliderId) {
  State& s = S();
  auto it = s.statics.find(colliderId);
  if (it == s.statics.end()) return;
  RemoveFromWorld(*it->second);
  s.statics.erase(it);
  s.listsStale = true;
}

// Makes the entry for a solid collider without a body, or for a trigger even when it sits below a
// body. ProcessDirty has removed the collider's earlier entry by then.
void CreateStatic(Collider* c, Rigidbody* rb) {
  State& s = S();
  auto e = std::make_unique<Entry>();
  e->serial = s.nextSerial++;
  e->go = c->gameObject();
  e->rb = rb;
  e->colliders = {c};
  e->trigger = c->isTrigger;
  auto shape = MakeShape(*c);
  // A Bullet shape is centred on its body, so an offset needs a compound around it. The compound
  // does not own its child; parts does.
  if (c->center != glm::vec3(0.0f)) {
    auto comp = std::make_unique<btCompoundShape>(false, 1);
    comp->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->center)), shape.get());
    e->parts.push_back(std::move(shape));
    e->shape = std::move(comp);
    e->compound = true;
  } else {
    e->shape = std::move(shape);
  }
  ApplyScale(*e, c->gameObject()->transform().lossyScale());
  btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, e->shape.get());
  ci.m_friction = c->friction;
  ci.m_restitution = c->restitution;
  ci.m_rollingFriction = c->rollingFriction;
  e->body = std::make_unique<btRigidBody>(ci);
  // The entry's address is stable because the map holds it by unique_ptr; the filter, the scan and
  // the queries all rely on this pointer.
  e->body->setUserPointer(e.get());
  if (e->trigger) {
    // Triggers follow their transform every step and never push anything.
    e->body->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Staying active keeps ScanContacts from treating a trigger's pairs as asleep.
    e->body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    e->body->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  PlaceFromTransform(*e);
  AddToWorld(*e);
  s.statics[c->Id().Packed()] = std::move(e);
  s.listsStale = true;
}

// Tears the body's entry down and builds it again from the present components. An inactive or
// destroyed Rigidbody stops after the teardown, which is how a body leaves the world.
void RebuildBody(ObjectId id) {
  State& s = S();
  uint64_t key = id.Packed();
  btVector3 vel(0, 0, 0), ang(0, 0, 0);
  uint64_t serial = 0;
  bool hadBody = false;
  if (auto it = s.bodies.find(key); it != s.bodies.end()) {
    Entry& old = *it->second;
    vel = old.body->getLinearVelocity();
    ang = old.body->getAngularVelocity();
    serial = old.serial;
    hadBody = true;
    RemoveFromWorld(old);
    s.bodies.erase(it);
    s.listsStale = true;
  }
  // Drops the old collider links; the ones that still hold are written again below.
  for (auto it = s.colliderBody.begin(); it != s.colliderBody.end();)
    it = it->second == key ? s.colliderBody.erase(it) : std::next(it);
  Rigidbody* rb = Find<Rigidbody>(id);
  if (!rb || !rb->IsActiveAndEnabled() || rb->IsDestroyPending()) return;

  auto e = std::make_unique<Entry>();
  // Keeping the serial keeps the pair keys, so contacts that lasted through the rebuild are not
  // reported as new.
  e->serial = serial ? serial : s.nextSerial++;
  e->isBody = true;
  e->go = rb->gameObject();
  e->rb = rb;
  GameObject* go = rb->gameObject();
  std::vector<Collider*> cols;
  // The attachedRigidbody test leaves the colliders of a nested body to that body. Triggers are
  // left out because they have entries of their own.
  for (Collider* c : go->GetComponentsInChildren<Collider>(false))
    if (c->IsActiveAndEnabled() && !c->isTrigger && c->attachedRigidbody() == rb) cols.push_back(c);
  for (Collider* c : cols) {
    // A collider that stood alone until now must lose its static entry, or it would be in the
    // world twice.
    RemoveStatic(c->Id().Packed());
    s.colliderBody[c->Id().Packed()] = key;
    e->colliders.push_back(c);
  }
  if (cols.empty()) {
    e->shape = std::make_unique<btEmptyShape>();
  } else if (cols.size() == 1 && cols[0]->gameObject() == go && cols[0]->center == glm::vec3(0.0f)) {
    e->shape = MakeShape(*cols[0]);
  } else {
    auto comp = std::make_unique<btCompoundShape>(false, int(cols.size()));
    glm::mat4 toBody = go->transform().WorldToLocalMatrix();
    glm::vec3 bodyScale = go->transform().lossyScale();
    for (Collider* c : cols) {
      auto part = MakeShape(*c);
      glm::vec3 p = c->center;
      glm::quat q(1, 0, 0, 0);
      if (c->gameObject() != go) {
        // Child colliders sit at their offset in the body's unscaled space.
        glm::vec3 world = c->gameObject()->transform().TransformPoint(c->center);
        // The body's scale is divided out here and put back by ApplyScale. With body scale 2, a
        // world offset of 4 is stored as 2 and a child scale of 6 as 3; scaling by 2 restores
        // both.
        p = glm::vec3(toBody * glm::vec4(world, 1.0f));
        q = glm::inverse(go->transform().rotation()) * c->gameObject()->transform().rotation();
        part->setLocalScaling(ToBt(glm::abs(c->gameObject()->transform().lossyScale() / bodyScale)));
      }
      comp->addChildShape(ToBt(p, q), part.get());
      // Children, parts and colliders share one order, so a child index from Bullet also picks the
      // right collider.
      e->parts.push_back(std::move(part));
    }
    e->shape = std::move(comp);
    e->compound = true;
  }
  ApplyScale(*e, go->transform().lossyScale());
  btRigidBody::btRigidBodyConstructionInfo ci(std::max(rb->mass, 1e-4f), nullptr, e->shape.get());
  // Bullet has one set of surface values per body, so the first collider's values count for the
  // whole compound.
  if (!cols.empty()) {
    ci.m_friction = cols[0]->friction;
    ci.m_restitution = cols[0]->restitution;
    ci.m_rollingFriction = cols[0]->rollingFriction;
    ci.m_spinningFriction = cols[0]->rollingFriction;
  }
  e->body = std::make_unique<btRigidBody>(ci);
  e->body->setUserPointer(e.get());
  SetupBodyFlags(*e, *rb);
  PlaceFromTransform(*e);
  // A rebuild, for example after a collider change, should not stop a moving body. Kinematic
  // bodies get their velocity from their moves instead.
  if (hadBody && !rb->isKinematic) {
    e->body->setLinearVelocity(vel);
    e->body->setAngularVelocity(ang);
  }
  if (cols.empty()) e->body->setCollisionFlags(e->body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  AddToWorld(*e);
  s.bodies[key] = std::move(e);
  s.listsStale = true;
}

// Colliders go first because handling them can add bodies to the second list; the bodies are then
// rebuilt once each, however often they were marked. Lists hold ids, so entries for destroyed
// objects resolve to nothing and just lose their old shape.
void ProcessDirty() {
  State& s = S();
  if (s.dirtyColliders.empty() && s.dirtyBodies.empty()) return;
  BulletWorld();
  auto cols = std::move(s.dirtyColliders);
  s.dirtyColliders.clear();
  std::unordered_set<uint64_t> seen;
  for (ObjectId id : cols) {
    if (!seen.insert(id.Packed()).second) continue;
    RemoveStatic(id.Packed());
    // The body it used to belong to has to be rebuilt without it, even if the collider is now gone
    // or has another parent.
    if (auto it = s.colliderBody.find(id.Packed()); it != s.colliderBody.end()) {
      s.dirtyBodies.push_back(ObjectId::FromPacked(it->second));
      s.colliderBody.erase(it);
    }
    Collider* c = Find<Collider>(id);
    if (!c || !c->IsActiveAndEnabled() || c->IsDestroyPending()) continue;
    Rigidbody* rb = c->attachedRigidbody();
    if (rb && !c->isTrigger) {
      s.dirtyBodies.push_back(rb->Id());
      s.colliderBody[id.Packed()] = rb->Id().Packed();
    } else {
      CreateStatic(c, rb);
    }
  }
  auto bodies = std::move(s.dirtyBodies);
  s.dirtyBodies.clear();
  seen.clear();
  for (ObjectId id : bodies)
    if (seen.insert(id.Packed()).second) RebuildBody(id);
}

// Compares squared lengths: 1e-10 means a distance below 0.00001 counts as unmoved.
bool Near(const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}
// Component-wise, q and -q alike: a dot product of two equal unit quaternions can fall just
// short of 1 in float, which read as a move and woke every body each frame.
bool Near(const glm::quat& a, const glm::quat& b) {
  glm::vec4 d(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w), s(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
  return glm::dot(d, d) < 1e-12f || glm::dot(s, s) < 1e-12f;
}

// Compares the object with what the entry last saw and passes on just the differences, so an
// untouched sleeping body is not woken.
void SyncEntry(Entry& e, bool isBody) {
  GameObject* go = e.go.Get();
  if (!go) return;
  State& s = S();
  if (LayerOf(go) != e.layer || e.matrixVersion != s.matrixVersion) {
    RemoveFromWorld(e);
    AddToWorld(e);
  }
  glm::vec3 scale = go->transform().lossyScale();
  bool scaled = !Near(scale, e.lastScale);
  if (scaled) ApplyScale(e, scale);
  glm::vec3 pos = go->transform().position();
  glm::quat rot = go->transform().rotation();
  bool moved = !Near(pos, e.lastPos) || !Near(rot, e.lastRot);
  if (isBody && e.Dynamic()) {
    if (moved) {
      // The game moved the body's transform: teleport it, keep its velocity.
      btTransform t = ToBt(pos, rot);
      e.body->setWorldTransform(t);
      e.body->setInterpolationWorldTransform(t);
      e.body->activate(true);
    }
    if (scaled) {
      Rigidbody* rb = e.rb.Get();
      btVector3 inertia;
      e.shape->calculateLocalInertia(std::max(rb->mass, 1e-4f), inertia);
      e.body->setMassProps(std::max(rb->mass, 1e-4f), inertia);
      e.body->updateInertiaTensor();
      e.body->activate(true);
    }
  } else if (moved) {
    // Kinematic bodies: Bullet derives their velocity from the move, so they push properly.
    e.body->setWorldTransform(ToBt(pos, rot));
    // A solid static collider has both transforms set, so no velocity is derived from its move;
    // kinematic bodies and triggers keep the old one to measure against.
    if (!isBody && !e.trigger) e.body->setInterpolationWorldTransform(ToBt(pos, rot));
  }
  if (moved || scaled) {
    e.lastPos = pos;
    e.lastRot = rot;
    if (!e.Dynamic() || scaled) BulletWorld().updateSingleAabb(e.body.get());
  }
}

void RefreshLists() {
  State& s = S();
  if (!s.listsStale) return;
  s.listsStale = false;
  s.bodyList.clear();
  s.staticList.clear();
  for (auto& [id, e] : s.bodies) s.bodyList.push_back(e.get());
  for (auto& [id, e] : s.statics) s.staticList.push_back(e.get());
}

// Copies moved bodies to their transforms; returns how many dynamic bodies are awake.
int WriteBack() {
  int awake = 0;
  for (Entry* e : S().bodyList) {
    if (!e->Dynamic() || !e->body->isActive()) continue;
    ++awake;
    GameObject* go = e->go.Get();
    if (!go) continue;
    const btTransform& t = e->body->getWorldTransform();
    glm::vec3 p = ToGlm(t.getOrigin());
    glm::quat q = glm::normalize(ToGlm(t.getRotation()));
    Transform& tr = go->transform();
    // Without a parent, local and world pose are the same, so the fields are written directly.
    // Below a parent the setters convert from world space.
    if (go->GetParent()) {
      tr.SetPosition(p);
      tr.SetRotation(q);
    } else {
      tr.localPosition = p;
      tr.localRotation = q;
    }
    // What the transform reads back (through its parents), so the next sync sees no move.
    e->lastPos = tr.position();
    e->lastRot = tr.rotation();
  }
  return awake;
}

// Before each step. The linear limit stays under one step of the body's own gravity, so a body
// starting from rest still falls (and with no gravity nothing is held back). Speeds under the
// body's drag coefficients then die away by a fixed amount a step, so a heap can sleep.
void DampRestingBodies(float dt) {
  // Takes a fixed 0.005 off a speed that is below the limit: with a limit of 0.05, 0.03 becomes
  // 0.025, and 0.005 or less becomes 0. A limit of 0 changes nothing.
  auto fade = [](btVector3 v, btScalar under) {
    btScalar s = v.length();
    if (s >= under) return v;
    return s > kRestFloor ? v * ((s - kRestFloor) / s) : btVector3(0, 0, 0);
  };
  for (Entry* e : S().bodyList) {
    btRigidBody& b = *e->body;
    if (!e->Dynamic() || !b.isActive()) continue;
    // With gravity 9.81 and a 1/60 s step the limit is 0.9 * 0.1635 = 0.147. One step of free fall
    // gives 0.1635, which is above it, so the fall goes on undamped.
    float lin = std::min(kRestLinear, 0.9f * b.getGravity().length() * dt);
    btVector3 v = b.getLinearVelocity(), w = b.getAngularVelocity();
    if (v.length2() < lin * lin && w.length2() < kRestAngular * kRestAngular) v *= kRestFactor, w *= kRestFactor;
    b.setLinearVelocity(fade(v, b.getLinearDamping()));
    b.setAngularVelocity(fade(w, b.getAngularDamping()));
  }
}

// True when some body or trigger may have moved or touched anything this step.
bool AnythingAwake() {
  for (Entry* e : S().bodyList)
    if (e->body->isActive()) return true;  // dynamic and awake, or kinematic
  for (Entry* e : S().staticList)
    if (e->trigger) return true;  // triggers follow their transforms
  return false;
}

// Same rule as ColliderOf in the queries: a valid child index picks its collider, anything else
// gives the first.
Collider* PartCollider(const Entry& e, int part) {
  if (e.colliders.empty()) return nullptr;
  if (e.compound && part >= 0 && part < int(e.colliders.size())) return e.colliders[part].Get();
  return e.colliders[0].Get();
}

// Builds the set of pairs touching now and queues an event for those missing from the previous
// set. A pair that has parted is absent from the new set, so touching again counts as a new
// contact.
void ScanContacts() {
  State& s = S();
  btDispatcher* d = s.world->getDispatcher();
  int n = d->getNumManifolds();
  PairSet& now = s.touchingNow;
  now.Reset(size_t(n));
  auto keyOf = [](const Entry& x, const Entry& y) {
    // Ordering the serials makes the key independent of which side Bullet lists first: 7 and 3, or
    // 3 and 7, both give 3 in the upper half and 7 in the lower.
    uint64_t a = std::min(x.serial, y.serial), b = std::max(x.serial, y.serial);
    return (a << 32) ^ b;
  };
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    int nc = m->getNumContacts();
    if (nc == 0) continue;
    if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) {
      // Both sides asleep or static: Bullet did not touch this pair, so its state stands.
      auto* e0 = static_cast<Entry*>(m->getBody0()->getUserPointer());
      auto* e1 = static_cast<Entry*>(m->getBody1()->getUserPointer());
      if (e0 && e1 && s.touching.Contains(keyOf(*e0, *e1))) now.Insert(keyOf(*e0, *e1));
      continue;
    }
    int best = -1;
    // Bullet keeps points with a small gap, so the deepest one nearer than 0.01 is looked for.
    // Distances 0.02 and -0.003 pick the second; 0.02 alone is no contact.
    float bestDist = 0.01f;
    for (int k = 0; k < nc; ++k)
      if (m->getContactPoint(k).getDistance() < bestDist) {
        bestDist = m->getContactPoint(k).getDistance();
        best = k;
      }
    if (best < 0) continue;
    auto* e0 = static_cast<Entry*>(m->getBody0()->getUserPointer());
    auto* e1 = static_cast<Entry*>(m->getBody1()->getUserPointer());
    if (!e0 || !e1 || !PairAllowed(*e0, *e1)) continue;
    uint64_t key = keyOf(*e0, *e1);
    now.Insert(key);
    if (s.touching.Contains(key)) continue;
    const btManifoldPoint& cp = m->getContactPoint(best);
    ContactEvent ev;
    Entry* es[2] = {e0, e1};
    int parts[2] = {cp.m_index0, cp.m_index1};
    for (int j = 0; j < 2; ++j) {
      Collider* c = PartCollider(*es[j], parts[j]);
      ev.col[j] = c;
      ev.go[j] = c ? c->gameObject() : es[j]->go.Get();
      // Only a real body is reported as the rigidbody; a trigger's recorded owner is left out.
      ev.rb[j] = es[j]->isBody ? es[j]->rb : Handle<Rigidbody>();
      ev.vel[j] = ToGlm(es[j]->body->getLinearVelocity());
    }
    ev.point = ToGlm(cp.getPositionWorldOnB());
    ev.normalOnB = ToGlm(cp.m_normalWorldOnB);
    ev.trigger = e0->trigger || e1->trigger;
    s.queue.push_back(ev);
  }
  // Swapping keeps the storage of both sets for the next step.
  s.touching.swap(now);
}

// Works on a snapshot of handles, because a handler may add, remove or destroy components. State
// is checked again before each call, so a component disabled by an earlier handler is passed over.
void Deliver(GameObject* target, const Collision& c, bool trigger) {
  if (!target || !target->activeInHierarchy()) return;
  std::vector<Handle<Component>> comps;
  for (auto& comp : target->Components()) comps.emplace_back(comp.get());
  for (auto& h : comps) {
    Component* comp = h.Get();
    if (!comp || !comp->IsActiveAndEnabled() || !target->activeInHierarchy()) continue;
    if (trigger) comp->OnTriggerEnter(c);
    else comp->OnCollisionEnter(c);
  }
}

}  // namespace

// Statics and triggers have isBody false, so they do not count as dynamic.
bool Entry::Dynamic() const { return isBody && dynamic; }

// Making the world here also registers the frame hooks, so the first collider is enough to start
// stepping. The shape itself is built later, by ProcessDirty.
void MarkCollider(Collider* c) {
  BulletWorld();
  S().dirtyColliders.push_back(c->Id());
}

void MarkBody(Rigidbody* rb) {
  BulletWorld();
  State& s = S();
  s.dirtyBodies.push_back(rb->Id());
  // Colliders below it join it, or turn static once it is gone.
  if (GameObject* go = rb->gameObject())
    for (Collider* c : go->GetComponentsInChildren<Collider>(true)) s.dirtyColliders.push_back(c->Id());
  // Also catches colliders that have been moved out from under the body but are still recorded as
  // part of it.
  for (auto& [cid, bid] : s.colliderBody)
    if (bid == rb->Id().Packed()) s.dirtyColliders.push_back(ObjectId::FromPacked(cid));
}

void ForgetCollider(Collider* c) { MarkCollider(c); }
void ForgetBody(Rigidbody* rb) { MarkBody(rb); }

// Pending changes are applied first, which may replace the body, so callers should not keep the
// pointer. It is nullptr during the step, when a rebuild would free bodies Bullet is using, and
// for a body that is not in the world.
btRigidBody* BodyOf(const Rigidbody* rb) {
  if (S().inStep) return nullptr;
  ProcessDirty();
  auto it = S().bodies.find(rb->Id().Packed());
  return it == S().bodies.end() ? nullptr : it->second->body.get();
}

// Switches an existing body, for example between kinematic and dynamic, without rebuilding its
// shape. It is taken out first because Bullet sorts bodies by these flags on insertion. Velocity
// and forces are cleared, so the body starts from rest at its transform.
void ApplyBodyFlags(Rigidbody* rb) {
  btRigidBody* b = BodyOf(rb);
  if (!b) return;
  Entry& e = *S().bodies[rb->Id().Packed()];
  RemoveFromWorld(e);
  SetupBodyFlags(e, *rb);
  PlaceFromTransform(e);
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->clearForces();
  AddToWorld(e);
  if (!rb->isKinematic) b->activate(true);
}

float StepDt() { return S().stepDt; }

// The world is made first, because a query can come before the first collider or right after
// Reset.
btDiscreteDynamicsWorld& QueryWorld() {
  BulletWorld();
  Physics::SyncTransforms();
  return *S().world;
}

}  // namespace physics_detail

using namespace physics_detail;

glm::vec3 Physics::gravity() { return S().gravity; }

void Physics::SetGravity(const glm::vec3& g) {
  State& s = S();
  s.gravity = g;
  BulletWorld().setGravity(ToBt(g));
  // Bullet only updates awake bodies; sleeping ones must fall the new way when they wake.
  for (auto& [id, e] : s.bodies)
    if (Rigidbody* rb = e->rb.Get(); rb && rb->useGravity && !rb->isKinematic) e->body->setGravity(ToBt(g));
}

// Ignoring layers 2 and 5 clears bit 5 of row 2 and bit 2 of row 5. Layers outside 0 to 31 are
// ignored. The new version makes the next sync add the entries again with their new masks.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  State& s = S();
  if (ignore) {
    s.matrix[a] &= ~(1u << b);
    s.matrix[b] &= ~(1u << a);
  } else {
    s.matrix[a] |= 1u << b;
    s.matrix[b] |= 1u << a;
  }
  ++s.matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !(S().matrix[a] & (1u << b));
}

uint32_t Physics::CollisionMask(int layer) { return layer >= 0 && layer < 32 ? S().matrix[layer] : 0; }

// The order matters: dirty components change the maps, the lists are rebuilt from the maps, and
// then the listed entries are compared with their transforms.
void Physics::SyncTransforms() {
  if (S().inStep) return;
  ProcessDirty();
  RefreshLists();
  for (Entry* e : S().bodyList) SyncEntry(*e, true);
  for (Entry* e : S().staticList) SyncEntry(*e, false);
}

void Physics::Step(float dt) {
  using clock = std::chrono::steady_clock;
  State& s = S();
  auto t0 = clock::now();
  BulletWorld();
  s.stepDt = dt;
  SyncTransforms();
  DampRestingBodies(dt);
  auto b0 = clock::now();
  s.inStep = true;
  // Zero substeps tells Bullet to take one step of exactly dt, with no time accumulator of its
  // own.
  s.world->stepSimulation(dt, 0, dt);
  s.inStep = false;
  auto b1 = clock::now();
  int awake = WriteBack();
  // A world at rest has no contact that could have begun: the scan keeps last step's pairs.
  if (AnythingAwake()) ScanContacts();
  auto t1 = clock::now();
  s.stats.steps++;
  s.stats.lastStepMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
  s.stats.lastBulletMs = std::chrono::duration<double, std::milli>(b1 - b0).count();
  s.stats.bodies = int(s.bodies.size());
  s.stats.activeBodies = awake;
}

// The queue is moved out first, so handlers that lead to new contacts do not change the list being
// walked.
void Physics::DeliverContacts() {
  State& s = S();
  auto q = std::move(s.queue);
  s.queue.clear();
  for (ContactEvent& ev : q) {
    for (int j = 0; j < 2; ++j) {
      int o = 1 - j;
      Collision c;
      c.gameObject = ev.go[o].Get();
      c.collider = ev.col[o].Get();
      c.rigidbody = ev.rb[o].Get();
      c.point = ev.point;
      // Bullet's normal points from B to A, so receiver A takes it as it is and B gets it
      // reversed. If A lands on a static B at velocity (0, -3, 0), A sees that relative velocity
      // and B sees (0, 3, 0).
      c.normal = j == 0 ? ev.normalOnB : -ev.normalOnB;
      c.relativeVelocity = ev.vel[j] - ev.vel[o];
      if (!c.gameObject) continue;  // the other side is gone already
      GameObject* self = ev.go[j].Get();
      Deliver(self, c, ev.trigger);
      // The body's own object hears about contacts of its child colliders too.
      if (Rigidbody* rb = ev.rb[j].Get(); rb && rb->gameObject() != self) Deliver(rb->gameObject(), c, ev.trigger);
    }
  }
}

bool Physics::InStep() { return S().inStep; }
const PhysicsStats& Physics::Stats() { return S().stats; }

// Bodies leave the world before their entries are freed, and the world goes before the solver,
// broadphase, dispatcher and configuration it points to. The hooks stay registered, and
// BulletWorld makes a new world on the next use.
void Physics::Reset() {
  State& s = S();
  for (auto& [id, e] : s.bodies) RemoveFromWorld(*e);
  for (auto& [id, e] : s.statics) RemoveFromWorld(*e);
  s.bodies.clear();
  s.statics.clear();
  s.bodyList.clear();
  s.staticList.clear();
  s.listsStale = true;
  s.colliderBody.clear();
  s.dirtyBodies.clear();
  s.dirtyColliders.clear();
  s.touching.clear();
  s.queue.clear();
  s.hulls.clear();
  s.world.reset();
  s.solver.reset();
  s.broadphase.reset();
  s.dispatcher.reset();
  s.config.reset();
  s.gravity = {0.0f, -9.81f, 0.0f};
  std::fill(std::begin(s.matrix), std::end(s.matrix), 0xffffffffu);
  ++s.matrixVersion;
  s.stats = {};
}

}  // namespace engine
