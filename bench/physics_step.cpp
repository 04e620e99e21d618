// Median physics step with 80 items dropped from 2-6 m into a walled box: falling (the 0.4 s
// before the first item reaches the floor), landing (the rest of the first second), settling
// (the next two seconds) and settled (after six seconds); ours against a bare Bullet world
// stepping the same bodies (same shapes, masses, materials, damping, sleep and
// continuous-collision settings, same start poses) in the same run.
//   build/bench_physics_step
// Prints the medians and the ratio ours / bare for each phase after the table.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ItemModels.h"
#include "engine/render/Models.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
constexpr int kItems = 80;
constexpr float kDt = 1.0f / 60;
constexpr float kItemScale = 0.8f;

struct PhaseSpec {
  const char *name;
  int skip, steps;
};
constexpr PhaseSpec kPhases[] = {
    {"falling", 0, 24}, {"landing", 24, 36}, {"settling", 60, 120}, {"settled", 360, 60}};

std::map<std::string, std::vector<double>> g_steps;  // "ours/falling" -> step times in ms

struct Pose {
  glm::vec3 p;
  glm::vec3 e;
  int type;
};
std::vector<Pose> Poses() {
  Random::Seed(3);
  std::vector<Pose> v;
  for (int i = 0; i < kItems; ++i)
    v.push_back({{Random::Range(-1.7f, 1.7f), Random::Range(2.0f, 6.0f), Random::Range(-3.4f, 3.4f)},
                 {Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0},
                 ((i / 2) * 7) % 96});
  return v;
}
const glm::vec3 kWalls[5][2] = {{{0, -0.5f, 0}, {6.4f, 1, 9.8f}},
                                {{-2.7f, 6, 0}, {1, 12, 9.8f}},
                                {{2.7f, 6, 0}, {1, 12, 9.8f}},
                                {{0, 6, 4.4f}, {6.4f, 12, 1}},
                                {{0, 6, -4.4f}, {6.4f, 12, 1}}};

void Ensure() {
  static bool up = false;
  if (up) return;
  up = true;
  AppOptions o;
  o.headless = true;
  o.fixedDt = kDt;
  o.storage = MakeTempDir("bench");
  o.assets = SourceDir() / "assets";
  o.seed = 1;
  App::Init(o);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Steps `steps` times, keeps each step's time under key; returns the mean in
// seconds.
template <class StepFn>
double Record(const std::string &key, int steps, StepFn step) {
  double total = 0;
  for (int i = 0; i < steps; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    step();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    g_steps[key].push_back(ms);
    total += ms;
  }
  return total / 1000.0 / steps;
}

double RunOurs(PhaseSpec ph) {
  World::Reset();
  Physics::Reset();
  Physics::SetGravity({0, -20, 0});
  for (auto &w : kWalls) {
    GameObject *g = GameObject::Create("Wall");
    g->transform().localPosition = w[0];
    g->transform().localScale = w[1];
    g->AddComponent<Collider>()->friction = 0.6f;
  }
  for (auto &p : Poses()) {
    GameObject *g = Resources::Instantiate("Prefab/Items/Item" + std::to_string(p.type));
    g->transform().localPosition = p.p;
    g->transform().SetLocalEulerAngles(p.e);
  }
  Physics::SyncTransforms();  // bodies are built outside the timing, as in the
                              // bare world
  for (int i = 0; i < ph.skip; ++i) Physics::Step(kDt);
  return Record(std::string("ours/") + ph.name, ph.steps, [] { Physics::Step(kDt); });
}

// The shape the item's template asks for, built the way a plain Bullet program
// would.
std::unique_ptr<btCollisionShape> BareShape(const ItemModelInfo &info) {
  if (info.collider == "sphere") return std::make_unique<btSphereShape>(info.radius);
  if (info.collider == "box")
    return std::make_unique<btBoxShape>(btVector3(info.size.x, info.size.y, info.size.z) * 0.5f);
  if (info.collider == "cylinder")
    return std::make_unique<btCylinderShape>(btVector3(info.radius, info.height * 0.5f, info.radius));
  if (info.collider == "capsule")
    return std::make_unique<btCapsuleShape>(info.radius, std::max(info.height - 2 * info.radius, 0.0f));
  auto points = Models::HullPoints(info.model);  // a named local: the loop must not outlive it
  btConvexHullShape tmp;
  for (auto &q : *points) tmp.addPoint(btVector3(q.x, q.y, q.z), false);
  tmp.recalcLocalAabb();
  tmp.optimizeConvexHull();
  auto hull =
      std::make_unique<btConvexHullShape>(&tmp.getUnscaledPoints()[0].x(), tmp.getNumPoints(), int(sizeof(btVector3)));
  hull->setMargin(0.02f);
  return hull;
}

double RunBare(PhaseSpec ph) {
  btDefaultCollisionConfiguration cfg;
  btCollisionDispatcher disp(&cfg);
  btDbvtBroadphase bp;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld w(&disp, &bp, &solver, &cfg);
  w.setGravity({0, -20, 0});
  w.getSolverInfo().m_splitImpulse = true;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (auto &wl : kWalls) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(wl[1].x, wl[1].y, wl[1].z) * 0.5f));
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shapes.back().get());
    ci.m_friction = 0.6f;
    bodies.push_back(std::make_unique<btRigidBody>(ci));
    bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(wl[0].x, wl[0].y, wl[0].z)));
    w.addRigidBody(bodies.back().get());
  }
  for (auto &p : Poses()) {
    const auto &info = ItemModels::Catalog()[size_t(p.type)];
    auto shape = BareShape(info);
    shape->setLocalScaling(btVector3(kItemScale, kItemScale, kItemScale));
    btVector3 inertia;
    shape->calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, shape.get(), inertia);
    ci.m_friction = 1.0f;
    ci.m_restitution = 0.05f;
    ci.m_rollingFriction = ci.m_spinningFriction = 0.1f;
    ci.m_linearDamping = 0.1f;
    ci.m_angularDamping = 0.5f;
    ci.m_additionalDamping = true;
    ci.m_additionalLinearDampingThresholdSqr = 0.3f * 0.3f;
    ci.m_additionalAngularDampingThresholdSqr = 0.5f * 0.5f;
    ci.m_additionalDampingFactor = ci.m_additionalAngularDampingFactor = 0.05f;
    auto &b = bodies.emplace_back(std::make_unique<btRigidBody>(ci));
    glm::quat q = EulerToQuat(p.e);
    b->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.p.x, p.p.y, p.p.z)));
    b->setSleepingThresholds(0.5f, 0.8f);
    btVector3 c;
    btScalar r;
    shape->getBoundingSphere(c, r);
    b->setCcdMotionThreshold(r * 0.4f);
    b->setCcdSweptSphereRadius(r * 0.35f);
    w.addRigidBody(b.get());
    shapes.push_back(std::move(shape));
  }
  for (int i = 0; i < ph.skip; ++i) w.stepSimulation(kDt, 0, kDt);
  double mean = Record(std::string("bare/") + ph.name, ph.steps, [&] { w.stepSimulation(kDt, 0, kDt); });
  for (auto &b : bodies) w.removeRigidBody(b.get());
  return mean;
}

// One iteration runs our world and then the bare one, so a busy moment of the
// machine hits both alike; the reported time is ours, the bare world's mean is
// a counter.
void Pair(benchmark::State &st, PhaseSpec ph) {
  Ensure();
  double bare = 0;
  for (auto _ : st) {
    st.SetIterationTime(RunOurs(ph));
    bare += RunBare(ph);
  }
  st.counters["bare_ms"] = bare * 1000.0 / double(st.iterations());
}
}  // namespace

int main(int argc, char **argv) {
  for (const PhaseSpec &ph : kPhases) {
    benchmark::RegisterBenchmark((std::string("Step/") + ph.name).c_str(), Pair, ph)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(ph.skip > 100 ? 4 : 8);
  }
  // One unrecorded drop first: the first run of a process pays for cold caches and page faults.
  Ensure();
  RunOurs(kPhases[0]);
  RunBare(kPhases[0]);
  g_steps.clear();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nmedian step ms (80 items)   ours     bare     ours/bare\n");
  for (const PhaseSpec &ph : kPhases) {
    double o = Median(g_steps[std::string("ours/") + ph.name]);
    double b = Median(g_steps[std::string("bare/") + ph.name]);
    if (o == 0 || b == 0) continue;
    std::printf("  %-24s %7.3f  %7.3f  %6.2f\n", ph.name, o, b, o / b);
  }
  App::Shutdown();
  return 0;
}
