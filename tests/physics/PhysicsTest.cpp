/*
 * Exercises the physics layer through game objects and checks ray and capsule queries, contact
 * callbacks, kinematic switching, forces, sleeping and the Bullet manifolds left behind. A test
 * builds its scene with the fixture's helper, may attach a component that logs contacts, advances
 * frames, then reads the log, the transforms or the bodies. Queries need no frame first, while
 * callbacks and motion appear only after stepping. Gravity and ignored layer pairs are set through
 * static calls, so the fixture resets physics before and after each test. One frame counts as 1/60
 * s in the expected values.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Records every contact callback, with whether Bullet was stepping when it arrived.
class Recorder : public Component {
 public:
  // Names of the other object in order of arrival, repeats included. Comparing with a one-element
  // vector therefore checks both who was touched and that it was reported once.
  std::vector<std::string> hits, triggers;
  // Sticky: the |= in both callbacks keeps it true after a single call during a step, whatever
  // later calls find.
  bool calledInsideStep = false;
  void OnCollisionEnter(const Collision& c) override {
    calledInsideStep |= Physics::InStep();
    // A contact without a game object is still recorded, as "?", so it shows up in the comparison
    // instead of crashing the test.
    hits.push_back(c.gameObject ? c.gameObject->name() : "?");
  }
  void OnTriggerEnter(const Collision& c) override {
    calledInsideStep |= Physics::InStep();
    triggers.push_back(c.gameObject ? c.gameObject->name() : "?");
  }
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Physics::Reset();
  }
  // The base teardown runs first, so it still meets the physics state the test left; the reset
  // comes last.
  void TearDown() override {
    EngineTest::TearDown();
    Physics::Reset();
  }

  // Builds an object at a local position with a collider and, if asked, a body. The defaults give
  // a static unit box. A sphere takes its radius from half of size.x, so size 0.8 means radius
  // 0.4, and y and z don't affect that radius.
  GameObject* Make(const char* name, glm::vec3 pos, const char* shape = "box", glm::vec3 size = glm::vec3(1),
                   const char* layer = "Default", int body = 0 /*0 static, 1 dynamic, 2 kinematic*/) {
    GameObject* go = GameObject::Create(name);
    // A negative lookup result becomes layer 0, so a misspelt layer name doesn't fail here; it
    // shows only as wrong mask results.
    go->SetLayer(std::max(Layers::NameToLayer(layer), 0));
    go->transform().localPosition = pos;
    auto* c = go->AddComponent<Collider>();
    c->shape = shape;
    c->size = size;
    c->radius = size.x * 0.5f;
    // Comes after the shape fields are written; tests that change radius or model later call it
    // again for the same reason.
    c->Refresh();
    if (body) {
      auto* rb = go->AddComponent<Rigidbody>();
      if (body == 2) rb->SetKinematic(true);
    }
    return go;
  }
};

// The near box spans z 4.5 to 5.5 and the far sphere starts at 10 - 0.5 = 9.5. With the Item mask
// the ray must pass through the box to reach the sphere; the last mask matches neither object.
TEST_F(PhysicsTest, RaycastHonoursTheLayerMask) {
  Make("Near", {0, 0, 5}, "box", glm::vec3(1), "Wall");
  Make("Far", {0, 0, 10}, "sphere", glm::vec3(1), "Item");
  Ray ray{{0, 0, 0}, {0, 0, 1}};
  struct Case {
    uint32_t mask;
    const char* expect;  // nullptr: no hit
    float distance;
  } cases[] = {
      {Physics::kAllLayers, "Near", 4.5f},
      {Layers::GetMask({"Item"}), "Far", 9.5f},
      {Layers::GetMask({"Tray", "Ground"}), nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = Physics::Raycast(ray, hit, 1e30f, c.mask);
    ASSERT_EQ(got, c.expect != nullptr) << c.mask;
    // On an expected miss the hit has nothing to compare, and the expected name is null.
    if (!got) continue;
    EXPECT_EQ(hit.gameObject->name(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  }
  RaycastHit hit;
  // The nearest face is at 4.5, beyond the length of 3, even though the mask is left at its
  // default.
  EXPECT_FALSE(Physics::Raycast(ray, hit, 3.0f)) << "the ray stops at its length";
}

// The camera looks straight down, and the point goes from world to screen and back to a ray. The
// items sit in opposite corners: if the two conversions disagreed on the sign of one axis the ray
// would miss, and on both it would hit B.
TEST_F(PhysicsTest, CameraRayThroughAScreenPointPicksTheItemUnderIt) {
  GameObject* camGo = GameObject::Create("Cam");
  camGo->transform().localPosition = {0, 20, 0};
  camGo->transform().SetLocalEulerAngles({90, 0, 0});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 4;
  GameObject* a = Make("A", {-1.5f, 0, 2}, "sphere", glm::vec3(0.8f), "Item", 1);
  Make("B", {1.5f, 0, -2}, "sphere", glm::vec3(0.8f), "Item", 1);
  // Lies under all the points tested, so the final miss also proves that the mask leaves Ground
  // out.
  Make("Floor", {0, -1, 0}, "box", {20, 1, 20}, "Ground");
  glm::vec3 s = cam->WorldToScreenPoint(a->transform().position());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({s.x, s.y}), hit, 2147483648.0f, Layers::GetMask({"Item"})));
  EXPECT_EQ(hit.gameObject, a);
  EXPECT_NE(hit.rigidbody, nullptr);
  // A point over the bare floor finds no item.
  glm::vec3 empty = cam->WorldToScreenPoint({1.5f, 0, 2});
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({empty.x, empty.y}), hit, 1e9f, Layers::GetMask({"Item"})));
}

TEST_F(PhysicsTest, CapsuleOverlapFindsOnlyMaskedCollidersItTouches) {
  Make("Touching", {0, 0, 0.9f}, "sphere", glm::vec3(1), "Item");  // 0.4 from the axis: overlaps
  Make("Apart", {3, 0, 3}, "sphere", glm::vec3(1), "Item");
  Make("OtherLayer", {0.5f, 0, -0.5f}, "box", glm::vec3(1), "Wall");
  glm::vec3 p0(-1, 0, 0), p1(1, 0, 0);
  auto found = Physics::OverlapCapsule(p0, p1, 0.55f, Layers::GetMask({"Item"}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject()->name(), "Touching");
  EXPECT_TRUE(Physics::CheckCapsule(p0, p1, 0.55f, Layers::GetMask({"Wall"})));
  EXPECT_FALSE(Physics::CheckCapsule(p0, p1, 0.3f, Layers::GetMask({"Item"})));
  // A capsule along another axis reaches the sphere at its end cap.
  EXPECT_TRUE(Physics::CheckCapsule({0, 0, -2}, {0, 0, 0.2f}, 0.25f, Layers::GetMask({"Item"})));
}

TEST_F(PhysicsTest, CollisionReachesBothBodiesOnceAfterTheStep) {
  GameObject* ball = Make("Ball", {0, 2, 0}, "sphere", glm::vec3(1), "Item", 1);
  GameObject* floor = Make("Floor", {0, 0, 0}, "box", {10, 1, 10}, "Ground");
  auto* rb = ball->AddComponent<Recorder>();
  auto* rf = floor->AddComponent<Recorder>();
  Frames(120);
  // The ball stays on the floor for many frames, yet only the entry may be reported. The floor has
  // no Rigidbody and must still get its callback.
  EXPECT_EQ(rb->hits, std::vector<std::string>{"Floor"});
  EXPECT_EQ(rf->hits, std::vector<std::string>{"Ball"});
  EXPECT_FALSE(rb->calledInsideStep || rf->calledInsideStep);
  // Floor top 0.5 plus ball radius 0.5.
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f) << "rests on the floor";
}

TEST_F(PhysicsTest, KinematicBodyAgainstStaticReportsNothingUntilItTurnsDynamic) {
  Physics::SetGravity({0, 0, 0});
  GameObject* held = Make("Held", {0, 0, 0}, "box", glm::vec3(1), "Item", 2);
  GameObject* wall = Make("Wall", {2, 0, 0}, "box", glm::vec3(1), "Wall");
  auto* rh = held->AddComponent<Recorder>();
  auto* rw = wall->AddComponent<Recorder>();
  // Drag the held item into the wall: no drop is reported.
  for (int i = 0; i < 20; ++i) {
    // Twenty moves of 0.1 end at x = 2, the wall's own centre; the boxes already meet at x = 1. A
    // frame after each move lets physics see the contact along the way.
    held->transform().localPosition.x += 0.1f;
    Frames(1);
  }
  EXPECT_TRUE(rh->hits.empty());
  EXPECT_TRUE(rw->hits.empty());
  // Released in place: the body wakes where its transform is and the contact now counts.
  glm::vec3 where = held->transform().position();
  auto* body = held->GetComponent<Rigidbody>();
  body->SetKinematic(false);
  // Checked before any frame runs, so the switch itself must wake the body, place it at the
  // transform and leave no speed over from the drag.
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_EQ(body->velocity(), glm::vec3(0));
  EXPECT_NEAR(glm::distance(body->position(), where), 0.0f, 1e-5f);
  Frames(2);
  EXPECT_EQ(rw->hits, std::vector<std::string>{"Held"});
  EXPECT_EQ(rh->hits, std::vector<std::string>{"Wall"});
}

TEST_F(PhysicsTest, KinematicSwitchStopsAndRestartsFalling) {
  Physics::SetGravity({0, -20, 0});
  GameObject* item = Make("Item", {0, 10, 0}, "sphere", glm::vec3(1), "Item", 1);
  auto* rb = item->GetComponent<Rigidbody>();
  Frames(10);
  float y = item->transform().position().y;
  EXPECT_LT(y, 10.0f);
  rb->SetKinematic(true);
  Frames(10);
  EXPECT_FLOAT_EQ(item->transform().position().y, y) << "a kinematic body stays where it is";
  // The game moves a kinematic item; it switches back from its new place.
  item->transform().localPosition = {1, 8, 0};
  Frames(1);
  rb->SetKinematic(false);
  Frames(1);
  EXPECT_NEAR(item->transform().position().x, 1.0f, 1e-4f);
  EXPECT_LT(item->transform().position().y, 8.0f);
  // One step from rest at gravity 20 drops about 20 / 3600 = 0.006. Had the move from about 9.7 to
  // 8 been taken as speed, the item would land far below 7.9.
  EXPECT_GT(item->transform().position().y, 7.9f) << "starts from rest";
}

TEST_F(PhysicsTest, ForceActsForOneStepAndImpulseAtOnce) {
  Physics::SetGravity({0, 0, 0});
  GameObject* a = Make("A", {0, 0, 0}, "sphere", glm::vec3(1), "Item", 1);
  GameObject* b = Make("B", {5, 0, 0}, "sphere", glm::vec3(1), "Item", 1);
  auto* ra = a->GetComponent<Rigidbody>();
  auto* rbB = b->GetComponent<Rigidbody>();
  // Mass 2 makes the numbers tell force from impulse: the impulse of 16 gives speed 8 at once,
  // while the force of 400 gives momentum 400 / 60 = 6.67, so speed 3.33, after one step.
  ra->SetMass(2);
  rbB->SetMass(2);
  const glm::vec3 push(0, 400, 50);
  ra->AddForce(push);  // the flick
  EXPECT_EQ(ra->velocity(), glm::vec3(0)) << "a force waits for the step";
  rbB->AddImpulse({16, 0, -8});
  EXPECT_NEAR(rbB->velocity().x, 8.0f, 1e-4f) << "an impulse changes momentum at once";
  EXPECT_NEAR(rbB->velocity().z, -4.0f, 1e-4f);
  Frames(1);
  // Momentum change of the force over one step: F * dt.
  glm::vec3 dp = ra->velocity() * 2.0f;
  EXPECT_NEAR(dp.y, 400.0f / 60.0f, 1e-3f);
  EXPECT_NEAR(dp.z, 50.0f / 60.0f, 1e-3f);
  Frames(3);
  // A force still acting over the three extra frames would have brought the momentum to about
  // 26.7.
  EXPECT_NEAR(ra->velocity().y * 2.0f, 400.0f / 60.0f, 1e-3f) << "the force is spent after one step";
  EXPECT_NEAR(rbB->velocity().x, 8.0f, 1e-3f);
}

TEST_F(PhysicsTest, TriggersReportKinematicEntryAndLayerMatrixFilters) {
  Physics::SetGravity({0, 0, 0});
  GameObject* zone = Make("Zone", {0, 0, 0}, "box", {2, 2, 2}, "Tray");
  zone->GetComponent<Collider>()->SetTrigger(true);
  GameObject* item = Make("Item", {5, 0, 0}, "sphere", glm::vec3(1), "Item", 2);
  auto* rz = zone->AddComponent<Recorder>();
  auto* ri = item->AddComponent<Recorder>();
  // The zone spans x -1 to 1 and the item starts well outside at 5, so this move is what makes the
  // entry.
  item->transform().localPosition = {0.5f, 0, 0};
  Frames(2);
  EXPECT_EQ(rz->triggers, std::vector<std::string>{"Item"});
  EXPECT_EQ(ri->triggers, std::vector<std::string>{"Zone"});
  EXPECT_TRUE(rz->hits.empty());

  // Layers told to ignore each other never touch: the ball falls through the floor.
  Physics::SetGravity({0, -10, 0});
  // Set before the ball and the floor exist, so both are created under the rule. If they did
  // collide, the ball would rest at y = 1 instead of dropping about 5 units in a second.
  Physics::IgnoreLayerCollision(Layers::NameToLayer("Item"), Layers::NameToLayer("Ground"));
  GameObject* ball = Make("Ball", {10, 2, 0}, "sphere", glm::vec3(1), "Item", 1);
  Make("Floor", {10, 0, 0}, "box", {4, 1, 4}, "Ground");
  Frames(60);
  EXPECT_LT(ball->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, UnknownShapeIsLoggedAndCollidesAsABox) {
  // Must exist before the colliders are made, or a message logged during their setup would be
  // lost.
  log::Capture cap;
  GameObject* ball = Make("Ball", {0, 3, 0}, "sphere", glm::vec3(1), "Item", 1);
  GameObject* odd = Make("Odd", {0, 0, 0}, "blob", {4, 1, 4}, "Ground");
  GameObject* hull = Make("Hull", {8, 0, 0}, "hull", {4, 1, 4}, "Ground");
  hull->GetComponent<Collider>()->model = "no_such_model";
  hull->GetComponent<Collider>()->Refresh();
  Frames(90);
  EXPECT_TRUE(cap.Contains("PHYSICS: Odd: unknown collider shape \"blob\"; using a box"));
  EXPECT_TRUE(cap.Contains("PHYSICS: Hull: unknown model \"no_such_model\" for a hull collider; using a box"));
  EXPECT_EQ(odd->GetComponent<Collider>()->ResolvedShape(), ColliderShape::Box);
  // Resting at 0.5 + 0.5 shows that the odd shape really collides with the box's size, beyond
  // merely reporting Box.
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, DestroyedAndDisabledCollidersLeaveTheWorld) {
  GameObject* a = Make("A", {0, 0, 0}, "box", glm::vec3(1), "Item", 1);
  GameObject* b = Make("B", {0, 0, 3}, "box", glm::vec3(1), "Item", 1);
  Ray ray{{0, 5, 0}, {0, -1, 0}};
  RaycastHit hit;
  // No frame has run yet, so the dynamic box is still at the origin. Disabling and enabling below
  // must also take effect without one, whereas Destroy is given a frame.
  EXPECT_TRUE(Physics::Raycast(ray, hit));
  a->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(ray, hit));
  a->GetComponent<Collider>()->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(ray, hit));
  Destroy(a);
  Frames(1);
  EXPECT_FALSE(Physics::Raycast(ray, hit));
  b->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({{0, 5, 3}, {0, -1, 0}}, hit));
  Frames(5);  // stepping with a destroyed and an inactive body is safe
}

}  // namespace

// A stack comes to rest and sleeps, also under a parent (whose transform maths round); taking
// the bottom box away wakes the one on top, which then falls instead of hanging in the air.
TEST_F(PhysicsTest, AStackSleepsAndFallsWhenItsSupportGoes) {
  Physics::SetGravity({0, -20, 0});
  GameObject* parent = GameObject::Create("Field");
  parent->transform().localPosition = {0.3f, 0.1f, -0.2f};
  parent->transform().SetLocalEulerAngles({0, 33, 0});
  Make("Floor", {0, -0.5f, 0}, "box", {10, 1, 10}, "Ground");
  GameObject* low = Make("Low", {0, 0.5f, 0}, "box", glm::vec3(1), "Item", 1);
  GameObject* high = Make("High", {0, 1.6f, 0}, "box", glm::vec3(1), "Item", 1);
  low->SetParent(parent, true);
  high->SetParent(parent, true);
  auto* rl = low->GetComponent<Rigidbody>();
  auto* rh = high->GetComponent<Rigidbody>();
  ASSERT_TRUE(RunUntil([&] { return rl->IsSleeping() && rh->IsSleeping(); }, 240)) << "the stack never slept";
  // Falling asleep once isn't enough: rounding through the rotated parent could still wake the
  // boxes on a later frame.
  Frames(30);
  EXPECT_TRUE(rl->IsSleeping() && rh->IsSleeping()) << "a still stack stays asleep";
  float y = high->transform().position().y;
  Destroy(low);
  Frames(30);
  // With the lower box gone the upper one can fall a full unit, from about 1.5 to 0.5, so half a
  // unit is a clear sign.
  EXPECT_LT(high->transform().position().y, y - 0.5f);
}

// The rest damping that stops a creeping heap must not hold back a body starting to fall,
// whatever the gravity.
TEST_F(PhysicsTest, BodiesFallFromRestUnderWeakAndStrongGravity) {
  for (float g : {2.0f, 9.81f, 20.0f}) {
    SCOPED_TRACE(g);
    Physics::SetGravity({0, -g, 0});
    GameObject* ball = Make("Ball", {0, 50, 0}, "sphere", glm::vec3(1), "Item", 1);
    Frames(60);
    float expected = 0.5f * g;  // one second of free fall, give or take the linear drag
    EXPECT_NEAR(50 - ball->transform().position().y, expected, 0.1f * expected);
    // Removed at once so that the next gravity starts with a new ball at rest and nothing else at
    // the same spot.
    DestroyImmediate(ball);
  }
}

// A fast body with continuous collision gets a predictive contact with what it will hit; Bullet
// keeps it past the step. Rebuilding or removing the body must leave no manifold pointing at the
// freed Bullet body (the next removal's neighbour wake-up would read it).
TEST_F(PhysicsTest, NoManifoldOutlivesTheBodyItNames) {
  Make("Floor", {0, 0, 0}, "box", glm::vec3(10, 1, 10));
  // Compares addresses only and never reads through the pointer, so it can be asked about a body
  // that has already been freed. A manifold counts once, whichever side names the body.
  auto manifoldsNaming = [](const btCollisionObject* body) {
    int n = 0;
    btDispatcher* d = physics_detail::QueryWorld().getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
      const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
      n += m->getBody0() == body || m->getBody1() == body;
    }
    return n;
  };
  struct Case {
    const char* what;
    std::function<void(GameObject*)> change;
  } cases[] = {
      {"collider changed (body rebuilt)",
       [](GameObject* go) {
         auto* col = go->GetComponent<Collider>();
         col->radius = 0.3f;
         col->Refresh();
       }},
      {"body destroyed", [](GameObject* go) { DestroyImmediate(go); }},
  };
  for (const Case& c : cases) {
    GameObject* ball = Make("Ball", {0, 0.9f, 0}, "sphere", glm::vec3(0.5f), "Default", 1);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->continuous = true;
    // The ball's underside is at 0.65, 0.15 above the floor, and at speed 40 it would travel 0.67
    // in one step, so the step has a hit to predict.
    rb->SetVelocity({0, -40, 0});
    const btRigidBody* body = physics_detail::BodyOf(rb);
    ASSERT_NE(body, nullptr);
    Physics::Step(1.0f / 60.0f);
    // Guards the test itself: without a manifold here, the zero expected after the change would
    // prove nothing.
    ASSERT_GT(manifoldsNaming(body), 0) << c.what << ": no predictive contact to test with";
    c.change(ball);
    Physics::SyncTransforms();
    EXPECT_EQ(manifoldsNaming(body), 0) << c.what;
    // Looked up again by name because the second case has already destroyed the ball and left the
    // old pointer dangling; the first case still has one to remove.
    if (ball = GameObject::Find("Ball"); ball) DestroyImmediate(ball);
    Physics::SyncTransforms();
  }
}
