// CPU time per frame of the match scene on the largest level of the table, headless: while
// the heap settles and during play (the autoplay bot dragging items), with the physics share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/GameData.h"
#include "engine/app/App.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "home/state/ClaimTimerHelper.h"
#include "app/AutoPlayer.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "support/DesignTables.h"
#include "support/EngineTest.h"

namespace {
namespace fs = std::filesystem;

// Starts the app with the largest level loaded; returns its pair count.
int StartLargest(fs::path& storage) {
  engine::AppOptions o;
  o.headless = true;
  o.fixedDt = 1.0 / 60.0;
  o.storage = storage = MakeTempDir("bench_match");
  o.assets = SourceDir() / "assets";
  o.seed = 1;
  engine::App::Init(o);
  GameData::Instance().InitFromPlainText(DesignPlainText());
  ClaimTimerHelper::Instance().Init();
  auto& stages = GameData::Instance().stageDataList;
  int best = 0;
  for (int i = 0; i < int(stages.size()); ++i)
    if (stages[i]->itemCount > stages[best]->itemCount) best = i;
  GameData::Instance().profileList[0]->SetStageCount(best);
  engine::SceneManager::LoadScene(2);
  return stages[best]->itemCount;
}

void Stop(const fs::path& storage) {
  ClaimTimerHelper::Instance().timerDic.clear();
  GameData::Instance().Clear();
  engine::App::Shutdown();
  fs::remove_all(storage);
}

void Measure(benchmark::State& state, bool play) {
  fs::path storage;
  int pairs = StartLargest(storage);
  engine::App::Step();
  if (play) {
    auto* bot = engine::GameObject::Create("Bot");
    bot->AddComponent<AutoPlayer>()->quitWhenOver = false;
    for (int i = 0; i < 400 && !(GameSceneManager::Instance() && GameSceneManager::Instance()->isGoing); ++i)
      engine::App::Step();
  }
  double physicsMs = 0;
  int frames = 0;
  for (auto _ : state) {
    int before = engine::Physics::Stats().steps;
    engine::App::Step();
    if (engine::Physics::Stats().steps != before) physicsMs += engine::Physics::Stats().lastStepMs;
    ++frames;
  }
  state.counters["pairs"] = pairs;
  state.counters["physics_ms_per_frame"] = physicsMs / std::max(frames, 1);
  Stop(storage);
}

void BM_MatchFrameSettling(benchmark::State& state) { Measure(state, false); }
void BM_MatchFramePlaying(benchmark::State& state) { Measure(state, true); }
// 120 frames: the first two seconds of the heap falling and settling.
BENCHMARK(BM_MatchFrameSettling)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_MatchFramePlaying)->Unit(benchmark::kMillisecond)->Iterations(600);
}  // namespace

BENCHMARK_MAIN();
