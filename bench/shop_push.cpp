// The level's shop, headless: a push to its first frame (the template cached after the first
// push, the 18 bundle widgets filled from their rows), and the same with the nine groups of
// "more" shown. Reported as the median of 30 pushes.
//   build/bench_shop_push --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "data/GameData.h"
#include "dialogs/Shop.h"
#include "engine/app/App.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "home/state/ClaimTimerHelper.h"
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
  spdlog::set_level(spdlog::level::warn);
  engine::AppOptions o;
  o.headless = true;
  o.fixedDt = 1.0 / 60;
  o.width = 1080;
  o.height = 1920;
  o.seed = 1;
  o.storage = MakeTempDir("bench-shop");
  o.assets = SourceDir() / "assets";
  engine::App::Init(o);
  GameData::Instance().InitFromPlainText(DesignPlainText());
  ClaimTimerHelper::Instance().Init();
  auto* root = engine::GameObject::Create("UIRoot");
  root->SetTag("UIRoot");
  root->AddComponent<engine::Canvas>();
  UIManager::Instance().Init();
}

void BM_ShopViewPushToFirstFrame(benchmark::State& state) {
  StartApp();
  bool more = state.range(0) != 0;
  state.SetLabel(more ? "with more" : "first look");
  for (auto _ : state) {
    ContextManager::Instance().Push(std::make_shared<ShopViewContext>());
    if (more) {
      auto c = ContextManager::Instance().PeekOrNull();
      engine::GameObject* g = UIManager::Instance().GetCachedUI(c->ViewType());
      if (ShopView* v = g ? g->GetComponent<ShopView>() : nullptr) v->MoreProduct();
    }
    engine::App::Step();
    state.PauseTiming();
    while (ContextManager::Instance().HaveActiveWindow()) ContextManager::Instance().Pop();
    engine::App::Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShopViewPushToFirstFrame)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
