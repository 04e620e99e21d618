// The leaderboards page: the first visit (the ranked teams, the top lists and their record
// files written) and a later visit (stored rows read, the self rows drawn afresh).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/GameData.h"
#include "data/Rows.h"
#include "engine/app/App.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/TimeManager.h"
#include "social/RankViews.h"
#include "support/DesignTables.h"
#include "support/EngineTest.h"
#include "ui/UIManager.h"

namespace {

struct Page {
  engine::GameObject* root = nullptr;
  RankGroupManager* manager = nullptr;
};

// The app starts once per process and stays up for later calls, while the page is built anew on
// each call. The caller destroys root when done; manager stays null if the prefab gives no object.
Page Build() {
  static bool started = false;
  if (!started) {
    engine::AppOptions o;
    o.headless = true;
    o.fixedDt = 1.0 / 60.0;
    o.seed = 7;
    o.storage = MakeTempDir("bench-rank");
    o.assets = SourceDir() / "assets";
    engine::App::Init(o);
    started = true;
  }
  Page p;
  // The tagged root and its canvas exist before UIManager::Init, and the page then goes under the
  // canvas UIManager hands out.
  p.root = engine::GameObject::Create("UIRoot");
  p.root->SetTag("UIRoot");
  p.root->AddComponent<engine::Canvas>();
  UIManager::Instance().Init();
  engine::GameObject* g = engine::Resources::Instantiate("Prefab/UI/RankPage", UIManager::Instance().Canvas());
  p.manager = g ? g->GetComponent<RankGroupManager>() : nullptr;
  return p;
}

void FreshTables() {
  // Writes still queued from the last round must land before the folder is deleted, or they could
  // put old record files back.
  engine::Storage::Flush();
  std::error_code ec;
  std::filesystem::remove_all(engine::Storage::Root() / "json", ec);
  // Rows and timers held in memory go too; deleting the files alone would leave the last visit's
  // lists in place.
  GameData::Instance().Clear();
  ClaimTimerHelper::Instance().timerDic.clear();
  GameData::Instance().InitFromPlainText(DesignPlainText());
  ClaimTimerHelper::Instance().Init();
  TimeManager::Instance().timeStamp = 1'799'971'200;
  if (Profile* pr = tables::ProfileRow()) {
    pr->SetPlayerName("Ann");
    pr->SetNationality("7");
    pr->SetStageCount(30);
  }
}

void BM_LeaderboardFirstVisit(benchmark::State& state) {
  Page p = Build();
  for (auto _ : state) {
    state.PauseTiming();
    FreshTables();
    state.ResumeTiming();
    p.manager->Init();
    // The flush is inside the timed part, so a first visit includes waiting for the queued files
    // to be written.
    engine::Storage::Flush();
  }
  engine::Destroy(p.root);
}
BENCHMARK(BM_LeaderboardFirstVisit)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LeaderboardLaterVisit(benchmark::State& state) {
  Page p = Build();
  FreshTables();
  // One untimed visit creates the rows and lists, so the timed ones below find them already there.
  p.manager->Init();
  for (auto _ : state) p.manager->Init();
  engine::Destroy(p.root);
}
// With no fixed count the library may call the function several times with more iterations; each
// call builds its own page and resets the tables.
BENCHMARK(BM_LeaderboardLaterVisit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
