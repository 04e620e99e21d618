// The team page's build, headless on real record files: the first build on empty storage
// populates every team (about 1000 member writes: serialised and queued by the frame, then on
// disk with the writer's flush; target under 250 ms for both), and a warm rebuild that finds
// every team generated (target under 3 ms).
//   build/bench_social_teams_page --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/GameData.h"
#include "data/Rows.h"
#include "engine/app/App.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "home/HomeWindow.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
#include "social/TeamsScreen.h"
#include "support/DesignTables.h"
#include "support/EngineTest.h"
#include "ui/ContextManager.h"

namespace {
namespace fs = std::filesystem;

// Fresh storage with the design tables: every team still a marker row.
void FreshTables(const fs::path& dir) {
  GameData::Instance().Clear();
  fs::remove_all(dir);
  engine::Storage::SetRoot(dir);
  GameData::Instance().InitFromPlainText(DesignPlainText());
  TimeManager::Instance().timeStamp = 1'800'000'000;
  ClaimTimerHelper::Instance().timerDic.clear();
  ClaimTimerHelper::Instance().Init();
  tables::ProfileRow()->SetStageCount(5);
  tables::ProfileRow()->SetPlayerName("Ann");
  engine::Storage::Flush();
}

fs::path Start() {
  engine::AppOptions o;
  o.headless = true;
  o.fixedDt = 1.0 / 60.0;
  o.width = 1080;
  o.height = 1920;
  o.storage = MakeTempDir("bench_teams");
  o.assets = SourceDir() / "assets";
  o.seed = 1;
  engine::App::Init(o);
  FreshTables(o.storage / "run0");
  engine::SceneManager::LoadScene(1);
  for (int i = 0; i < 30 && !HomeWindow::Instance(); ++i) engine::App::Step();
  engine::App::Step();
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

TeamGroupManager* Page() { return HomeWindow::Instance()->teamMgr.Get()->GetComponent<TeamGroupManager>(); }

// The frame's share: population, rows serialised and queued, the page laid out.
void BM_TeamsPageFirstBuild(benchmark::State& state) {
  fs::path storage = Start();
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshTables(storage / ("run" + std::to_string(++run)));
    state.ResumeTiming();
    Page()->Init();
  }
  Stop(storage);
}

// The same with the writer's flush: every record file on disk.
void BM_TeamsPageFirstBuildOnDisk(benchmark::State& state) {
  fs::path storage = Start();
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshTables(storage / ("run" + std::to_string(++run)));
    state.ResumeTiming();
    Page()->Init();
    engine::Storage::Flush();
  }
  Stop(storage);
}

void BM_TeamsPageWarmRebuild(benchmark::State& state) {
  fs::path storage = Start();
  Page()->Init();
  engine::Storage::Flush();
  for (auto _ : state) Page()->Init();
  Stop(storage);
}

}  // namespace

BENCHMARK(BM_TeamsPageFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_TeamsPageFirstBuildOnDisk)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_TeamsPageWarmRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
