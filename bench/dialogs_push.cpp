// Level dialogs, headless: a push to its first frame for each dialog (the template's first
// build, then the cached one; the pack builds its 8 item models), and the frame cost of ten
// coins in flight for each variant of the fly effect.
#include <benchmark/benchmark.h>

#include "data/GameData.h"
#include "data/Rows.h"
#include "dialogs/LevelFlow.h"
#include "engine/app/App.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/TimeManager.h"
#include "hud/FlyCoinController.h"
#include "support/DesignTables.h"
#include "support/EngineTest.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

namespace {

void StartApp() {
  static bool started = false;
  if (started) return;
  started = true;
  engine::AppOptions o;
  o.headless = true;
  o.fixedDt = 1.0 / 60;
  o.width = 1080;
  o.height = 1920;
  o.seed = 1;
  o.storage = MakeTempDir("bench-dialogs");
  o.assets = SourceDir() / "assets";
  engine::App::Init(o);
  GameData::Instance().InitFromPlainText(DesignPlainText());
  ClaimTimerHelper::Instance().Init();
  auto* root = engine::GameObject::Create("UIRoot");
  root->SetTag("UIRoot");
  root->AddComponent<engine::Canvas>();
  UIManager::Instance().Init();
}

ContextPtr Make(int which) {
  switch (which) {
    case 0: return std::make_shared<DengjiViewContext>();
    case 1: return std::make_shared<BoosterSupplyViewContext>(2);
    case 2: return std::make_shared<SettlementViewContext>(30);
    case 3: return std::make_shared<LevelClearViewContext>(false);
    case 4: return std::make_shared<PointFullViewContext>();
    case 5: return std::make_shared<OpenPackViewContext>(8);
    case 6: return std::make_shared<FailViewContext>();
    case 7: return std::make_shared<TimeIsUpViewContext>(false, nullptr);
    default: return std::make_shared<ZantingViewContext>();
  }
}
const char* kNames[] = {"dengjiView", "BoosterSupplyView", "SettlementView", "levelClearView", "PointFullView",
                        "OpenPackView", "FailView", "TimeIsUpView", "zantingView"};

void Keep(Profile* p) {
  // Every push finds the same profile state (the pack finds 8 locked types again).
  p->SetUnlockedPoint(10);
  p->SetStageCount(4);
  for (auto& t : GameData::Instance().itemTypeList)
    if (t->id >= 16) t->SetUnlockValue(0);
}

// Push and the frame that shows it, the template already read (every push after the first).
void BM_PushToFirstFrame(benchmark::State& state) {
  StartApp();
  int which = static_cast<int>(state.range(0));
  state.SetLabel(kNames[which]);
  Profile* p = tables::ProfileRow();
  for (auto _ : state) {
    state.PauseTiming();
    Keep(p);
    state.ResumeTiming();
    ContextManager::Instance().Push(Make(which));
    engine::App::Step();
    state.PauseTiming();
    while (ContextManager::Instance().HaveActiveWindow()) ContextManager::Instance().Pop();
    engine::App::Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PushToFirstFrame)->DenseRange(0, 8)->Iterations(30)->Unit(benchmark::kMillisecond);

// The very first push of each dialog (template read and built): one timed run per dialog.
void BM_FirstPushColdTemplate(benchmark::State& state) {
  StartApp();
  int which = static_cast<int>(state.range(0));
  state.SetLabel(kNames[which]);
  Profile* p = tables::ProfileRow();
  for (auto _ : state) {
    state.PauseTiming();
    Keep(p);
    engine::Resources::ClearCache();
    state.ResumeTiming();
    ContextManager::Instance().Push(Make(which));
    engine::App::Step();
    state.PauseTiming();
    while (ContextManager::Instance().HaveActiveWindow()) ContextManager::Instance().Pop();
    engine::App::Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstPushColdTemplate)->DenseRange(0, 8)->Iterations(10)->Unit(benchmark::kMillisecond);

// One frame with ten coins flying (variant 0: scatter and fly, 1: burst and path).
void BM_FrameWithTenCoins(benchmark::State& state) {
  StartApp();
  engine::GameObject* canvas = UIManager::Instance().Canvas();
  static engine::GameObject* tpl = nullptr;
  static engine::GameObject* target = nullptr;
  if (!tpl) {
    tpl = engine::Resources::Instantiate("Prefab/UI/Coin", canvas);
    tpl->SetActive(false);
    target = engine::GameObject::Create("counter", canvas);
    target->transform().localPosition = {300, 800, 0};
  }
  bool scatter = state.range(0) == 0;
  state.SetLabel(scatter ? "scatter" : "burst+path");
  auto& fc = FlyCoinController::Instance();
  int frames = 0;
  for (auto _ : state) {
    if (fc.ActiveFlights() == 0 || frames++ > 60) {
      state.PauseTiming();
      while (fc.ActiveFlights() > 0) engine::App::Step();
      if (scatter) fc.FlyCoin(tpl, {0, 0, 0}, target, 10, 50, 0.3f, 1.0f, true, 0.1f, nullptr);
      else fc.FlyCoin(tpl, {0, 0, 0}, target, 10, 0.3f, true, 0.1f, nullptr);
      frames = 0;
      state.ResumeTiming();
    }
    engine::App::Step();
  }
}
BENCHMARK(BM_FrameWithTenCoins)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The same frame with no flight, to read the coins' share.
void BM_FrameIdle(benchmark::State& state) {
  StartApp();
  for (auto _ : state) engine::App::Step();
}
BENCHMARK(BM_FrameIdle)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
