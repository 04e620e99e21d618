// Median physics step with 80 falling and 80 settled items, ours against a bare Bullet world
// stepping the same bodies (same hulls, masses, materials, start poses) in the same run.
//   build-physics/bench_physics_step --benchmark_repetitions=9 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>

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
struct Pose {
  glm::vec3 p;
  glm::vec3 e;
  int type;
};
std::vector<Pose> Poses() {
  Random::Seed(3);
  std::vector<Pose> v;
  for (int i = 0; i < kItems; ++i)
    v.push_back({{Random::Range(-1.7f, 1.7f), Random::Range(3.0f, 7.0f), Random::Range(-3.4f, 3.4f)},
                 {Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0}, ((i / 2) * 7) % 96});
  return v;
}
const glm::vec3 kWalls[5][2] = {{{0, -0.5f, 0}, {6.4f, 1, 9.8f}}, {{-2.7f, 6, 0}, {1, 12, 9.8f}},
                                {{2.7f, 6, 0}, {1, 12, 9.8f}},    {{0, 6, 4.4f}, {6.4f, 12, 1}},
                                {{0, 6, -4.4f}, {6.4f, 12, 1}}};

void Ensure() {
  static bool up = false;
  if (up) return;
  up = true;
  AppOptions o;
  o.headless = true;
  o.fixedDt = 1.0 / 60.0;
  o.storage = MakeTempDir("bench");
  o.assets = SourceDir() / "assets";
  o.seed = 1;
  App::Init(o);
}

void Ours(benchmark::State& st, int skip) {
  Ensure();
  for (auto _ : st) {
    st.PauseTiming();
    World::Reset();
    Physics::Reset();
    Physics::SetGravity({0, -20, 0});
    for (auto& w : kWalls) {
      GameObject* g = GameObject::Create("Wall");
      g->transform().localPosition = w[0];
      g->transform().localScale = w[1];
      g->AddComponent<Collider>()->friction = 0.6f;
    }
    for (auto& p : Poses()) {
      GameObject* g = Resources::Instantiate("Prefab/Items/Item" + std::to_string(p.type));
      g->transform().localPosition = p.p;
      g->transform().SetLocalEulerAngles(p.e);
    }
    for (int i = 0; i < skip; ++i) Physics::Step(1.0f / 60);
    st.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) Physics::Step(1.0f / 60);
    st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 60);
  }
}

void Bare(benchmark::State& st, int skip) {
  Ensure();
  for (auto _ : st) {
    st.PauseTiming();
    btDefaultCollisionConfiguration cfg;
    btCollisionDispatcher disp(&cfg);
    btDbvtBroadphase bp;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld w(&disp, &bp, &solver, &cfg);
    w.setGravity({0, -20, 0});
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (auto& wl : kWalls) {
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(wl[1].x, wl[1].y, wl[1].z) * 0.5f));
      btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shapes.back().get());
      ci.m_friction = 0.6f;
      bodies.push_back(std::make_unique<btRigidBody>(ci));
      bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(wl[0].x, wl[0].y, wl[0].z)));
      w.addRigidBody(bodies.back().get());
    }
    for (auto& p : Poses()) {
      const auto& info = ItemModels::Catalog()[size_t(p.type)];
      btConvexHullShape tmp;
      for (auto& q : *Models::HullPoints(info.model)) tmp.addPoint(btVector3(q.x, q.y, q.z), false);
      tmp.recalcLocalAabb();
      tmp.optimizeConvexHull();
      auto hull = std::make_unique<btConvexHullShape>(&tmp.getUnscaledPoints()[0].x(), tmp.getNumPoints(),
                                                      int(sizeof(btVector3)));
      hull->setMargin(0.02f);
      hull->setLocalScaling(btVector3(0.8f, 0.8f, 0.8f));
      btVector3 inertia;
      hull->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, hull.get(), inertia);
      ci.m_friction = 0.6f;
      ci.m_restitution = 0.05f;
      ci.m_linearDamping = 0.1f;
      ci.m_angularDamping = 0.5f;
      bodies.push_back(std::make_unique<btRigidBody>(ci));
      glm::quat q = EulerToQuat(p.e);
      bodies.back()->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.p.x, p.p.y, p.p.z)));
      bodies.back()->setSleepingThresholds(0.3f, 0.5f);
      w.addRigidBody(bodies.back().get());
      shapes.push_back(std::move(hull));
    }
    for (int i = 0; i < skip; ++i) w.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    st.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) w.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 60);
    for (auto& b : bodies) w.removeRigidBody(b.get());
  }
}
}  // namespace

BENCHMARK_CAPTURE(Ours, falling, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Bare, falling, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Ours, settled, 360)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Bare, settled, 360)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
