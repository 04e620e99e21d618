// Engine overhead per frame: 1000 active objects with an empty Update and 200 running
// routines, stepped headless through the whole frame loop.
#include <benchmark/benchmark.h>

#include "engine/app/App.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineTest.h"

namespace {
// Update does nothing, so the time of a step is the engine's own work of walking objects and
// resuming routines.
class Empty : public engine::Component {
 public:
  void Update() override {}
};

// Waits before it counts, so starting a routine adds nothing to the total. The loop has no end,
// and n points at a local of the benchmark, so no routine may resume after that function returns.
engine::Routine Ticker(int* n) {
  while (true) {
    co_await engine::NextFrame();
    ++*n;
  }
}

void BM_FrameWith1000ObjectsAnd200Routines(benchmark::State& state) {
  engine::AppOptions o;
  o.headless = true;
  o.fixedDt = 1.0 / 60.0;
  o.storage = MakeTempDir("bench");
  o.assets = SourceDir() / "assets";
  o.seed = 1;
  engine::App::Init(o);
  int ticks = 0;
  auto* root = engine::GameObject::Create("root");
  for (int i = 0; i < 1000; ++i) {
    auto* c = engine::GameObject::Create("o" + std::to_string(i), root)->AddComponent<Empty>();
    if (i < 200) c->StartRoutine(Ticker(&ticks));
  }
  for (auto _ : state) engine::App::Step();
  // With 200 routines each resumed once a frame, 1000 frames give 200000 ticks, which reads as 200
  // here.
  state.counters["routine_ticks_per_frame"] = benchmark::Counter(double(ticks) / state.iterations());
  engine::App::Shutdown();
  std::filesystem::remove_all(o.storage);
}
BENCHMARK(BM_FrameWith1000ObjectsAnd200Routines)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
