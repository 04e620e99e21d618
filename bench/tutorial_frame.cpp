// The tutorial headless: CPU time per frame while the bot plays it through to the win, and the
// cost of entering it from the start dialog's play (the sum of the frames' own work from the
// tap to the tutorial's first frame; the curtain's fixed waits pass as game time, not counted).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/AutoPlayer.h"
#include "data/GameData.h"
#include "dialogs/LevelStartViews.h"
#include "engine/app/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "home/HomeWindow.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "support/DesignTables.h"
#include "support/EngineTest.h"
#include "tutorial/TutorialSceneManager.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path Start() {
  engine::AppOptions o;
  o.headless = true;
  o.fixedDt = 1.0 / 60.0;
  o.storage = MakeTempDir("bench_tutorial");
  o.assets = SourceDir() / "assets";
  o.seed = 1;
  engine::App::Init(o);
  GameData::Instance().InitFromPlainText(DesignPlainText());
  ClaimTimerHelper::Instance().Init();
  GameData::Instance().profileList[0]->SetStageCount(0);
  return o.storage;
}

void Stop(const fs::path& storage) {
  ContextManager::Instance().Clear();
  ClaimTimerHelper::Instance().timerDic.clear();
  GameData::Instance().Clear();
  engine::App::Shutdown();
  fs::remove_all(storage);
}

void BM_TutorialFrameAutoplay(benchmark::State& state) {
  fs::path storage = Start();
  engine::SceneManager::LoadScene(3);
  engine::App::Step();
  auto* bot = engine::GameObject::Create("Bot");
  bot->AddComponent<AutoPlayer>()->quitWhenOver = false;
  double worst = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    engine::App::Step();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  TutorialSceneManager* m = TutorialSceneManager::Instance();
  state.counters["won"] = m && m->IsWon() ? 1 : 0;
  state.counters["worst_frame_ms"] = worst;
  Stop(storage);
}

void BM_StartDialogPlayToFirstTutorialFrame(benchmark::State& state) {
  fs::path storage = Start();
  Profile* p = GameData::Instance().profileList[0].get();
  int frames = 0;
  for (auto _ : state) {
    p->SetStageCount(0);
    p->SetEnergy(5);
    engine::SceneManager::LoadScene(1);
    for (int i = 0; i < 120 && !HomeWindow::Instance(); ++i) engine::App::Step();
    ContextManager::Instance().Push(std::make_shared<DengjiViewContext>());
    engine::App::Step();
    engine::GameObject* g = UIManager::Instance().GetSingleUI(ContextManager::Instance().PeekOrNull()->ViewType());
    DengjiView* v = g ? g->GetComponent<DengjiView>() : nullptr;
    double ms = 0;
    auto t0 = Clock::now();
    if (v) v->PlayGame();
    ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    frames = 0;
    while (!(TutorialSceneManager::Instance() && TutorialSceneManager::Instance()->started()) && frames < 600) {
      t0 = Clock::now();
      engine::App::Step();
      ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      ++frames;
    }
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["frames_to_first_tutorial_frame"] = frames;
  state.counters["reached"] = TutorialSceneManager::Instance() ? 1 : 0;
  Stop(storage);
}

}  // namespace

// 900 frames: the whole tutorial, from the laid-out pairs through the win and its dialog.
BENCHMARK(BM_TutorialFrameAutoplay)->Unit(benchmark::kMillisecond)->Iterations(900);
BENCHMARK(BM_StartDialogPlayToFirstTutorialFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK_MAIN();
