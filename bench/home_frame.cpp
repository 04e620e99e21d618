// CPU time of the home screen, headless: one frame while a page snaps and while stars fly to
// the star chest (target under 1 ms), and building the home scene (target under 30 ms; the
// design's waits, such as the curtain, are not part of a build).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/GameData.h"
#include "data/Rows.h"
#include "engine/app/App.h"
#include "engine/scene/SceneManager.h"
#include "home/HomeWindow.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
#include "support/DesignTables.h"
#include "support/EngineTest.h"
#include "ui/ContextManager.h"

namespace {
namespace fs = std::filesystem;

fs::path Start() {
  engine::AppOptions o;
  o.headless = true;
  o.fixedDt = 1.0 / 60.0;
  o.width = 1080;
  o.height = 1920;
  o.storage = MakeTempDir("bench_home");
  o.assets = SourceDir() / "assets";
  o.seed = 1;
  engine::App::Init(o);
  GameData::Instance().InitFromPlainText(DesignPlainText());
  TimeManager::Instance().timeStamp = 1'800'000'000;
  ClaimTimerHelper::Instance().Init();
  tables::ProfileRow()->SetStageCount(8);
  tables::ProfileRow()->SetStarCount(200);
  return o.storage;
}

void Stop(const fs::path& storage) {
  ContextManager::Instance().Clear();
  ClaimTimerHelper::Instance().timerDic.clear();
  GameData::Instance().Clear();
  Global::ResetStatics();
  engine::App::Shutdown();
  fs::remove_all(storage);
}

// Loads the home scene and steps until its window has started (a new one on a reload).
void LoadHome() {
  HomeWindow* before = HomeWindow::Instance();
  engine::ObjectId old = before ? before->Id() : engine::ObjectId{};
  engine::SceneManager::LoadScene(1);
  for (int i = 0; i < 30; ++i) {
    engine::App::Step();
    if (HomeWindow* w = HomeWindow::Instance(); w && w->Id() != old) return;
  }
}

void BM_HomeFrameSnapping(benchmark::State& state) {
  fs::path storage = Start();
  LoadHome();
  int page = 2;
  int frame = 0;
  for (auto _ : state) {
    // A new snap every 15 frames (0.25 s): every measured frame is mid-snap.
    if (frame++ % 15 == 0) {
      page = page == 2 ? 1 : 2;
      HomeWindow::Instance()->OnClickHomeBtn(page);
    }
    engine::App::Step();
  }
  Stop(storage);
}

void BM_HomeFrameStarFlight(benchmark::State& state) {
  fs::path storage = Start();
  LoadHome();
  int frame = 0;
  for (auto _ : state) {
    // A flight lasts about 2 s, then 1.5 s of counting: start one every 120 frames.
    if (frame++ % 120 == 0) {
      Global::currStar = 100;
      home::PlayViewGetStar();
    }
    engine::App::Step();
  }
  Stop(storage);
}

void BM_HomeSceneBuild(benchmark::State& state) {
  fs::path storage = Start();
  LoadHome();
  for (auto _ : state) LoadHome();  // a reload: the old scene's teardown is counted too
  Stop(storage);
}

}  // namespace

BENCHMARK(BM_HomeFrameSnapping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeFrameStarFlight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HomeSceneBuild)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
