// Cost of the tween step: N running transform tweens (half in a sequence), one frame each.
//   build/bench_tween_update
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/App.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "support/EngineTest.h"

namespace {

void BM_TweenFrame(benchmark::State& state) {
  engine::AppOptions o;
  o.headless = true;
  o.fixedDt = 1.0 / 60.0;
  o.seed = 1;
  o.storage = MakeTempDir("bench-tween");
  o.assets = SourceDir() / "assets";
  engine::App::Init(o);
  const int n = int(state.range(0));
  // Even indices get a lone move and odd ones a sequence of two joined tweens, so Arg(100) sets up
  // 50 moves and 50 sequences.
  for (int i = 0; i < n; ++i) {
    auto* go = engine::GameObject::Create("T");
    if (i % 2 == 0) {
      // A loop count of -1 never ends, so the load stays the same however many frames the
      // benchmark decides to step.
      engine::Tween::Move(go->transform(), {1, 2, 3}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    } else {
      engine::Sequence::Create()
          .Append(engine::Tween::Scale(go->transform(), 2.0f, 0.5f))
          .Join(engine::Tween::LocalRotateBy(go->transform(), {0, 0, 360}, 0.5f))
          .SetLoops(-1);
    }
  }
  for (auto _ : state) engine::App::Step();
  state.counters["tweens"] = n;
  // Endless tweens would not finish by themselves; they are killed before the shutdown because the
  // next Arg starts the app again in this process.
  engine::Tween::KillAll();
  engine::App::Shutdown();
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
