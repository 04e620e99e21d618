// UI costs: layout plus draw-list build of a 300-widget screen; glyph atlas build for the
// texts of the EN and CN language files.
#include <benchmark/benchmark.h>

#include "engine/app/App.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "support/EngineTest.h"

namespace {

// The layout and atlas benchmarks both call this. The static flag makes later calls return at
// once, so one app serves the whole process and each benchmark has to remove what it adds.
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
  o.storage = MakeTempDir("bench-ui");
  o.assets = SourceDir() / "assets";
  engine::App::Init(o);
}

void BM_Layout300Widgets(benchmark::State& state) {
  StartApp();
  auto* root = engine::GameObject::Create("UIRoot");
  root->AddComponent<engine::Canvas>();
  // 100 rows of panel + icon + label.
  for (int i = 0; i < 100; ++i) {
    auto* row = engine::GameObject::Create("row", root);
    auto* rt = row->AddComponent<engine::RectTransform>();
    // Anchored to the parent's top edge and stretched across its width, so the x of sizeDelta is
    // relative: -40 leaves the row 40 narrower than the parent, while 18 is its plain height.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {-40, 18};
    // A step of 19 for rows 18 high leaves a gap of 1. Row 0 sits at -10 and row 99 at -1891,
    // within the height of 1920 set at start.
    rt->anchoredPosition = {0, -10.0f - i * 19};
    auto* bg = row->AddComponent<engine::Image>();
    bg->sprite = "Sprite/panel_inner";
    bg->type = engine::ImageType::Sliced;
    auto* icon = engine::GameObject::Create("icon", row);
    icon->AddComponent<engine::RectTransform>()->sizeDelta = {16, 16};
    icon->AddComponent<engine::Image>()->sprite = "Sprite/coin";
    auto* label = engine::GameObject::Create("label", row);
    label->AddComponent<engine::RectTransform>()->sizeDelta = {600, 18};
    auto* t = label->AddComponent<engine::Text>();
    t->fontSize = 14;
    t->text = "Player " + std::to_string(i) + "  12,345";
  }
  engine::UiMesh mesh;
  engine::UiRenderer::BuildDrawList(mesh);  // warm the glyph cache
  for (auto _ : state) {
    engine::UiRenderer::BuildDrawList(mesh);
    // Keeps the optimiser from treating the built vertices as unused.
    benchmark::DoNotOptimize(mesh.vertices().data());
  }
  state.counters["quads"] = mesh.QuadCount();
  state.counters["batches"] = double(mesh.batches().size());
  // The library may call this function several times while it settles the iteration count; a
  // screen left behind would be drawn along with the next one.
  engine::DestroyImmediate(root);
}
BENCHMARK(BM_Layout300Widgets)->Unit(benchmark::kMicrosecond);

void AtlasFor(benchmark::State& state, const char* lang) {
  StartApp();
  auto j = engine::Resources::LoadJson(std::string("LTLocalization/") + lang);
  std::u32string all;
  // Decoded and joined before the timed loop, repeats included, so a pass times one glyph request
  // per character of text and no JSON or UTF-8 work.
  for (auto& [k, v] : j->items()) all += engine::DecodeUtf8(v.get<std::string>());
  int glyphs = 0;
  for (auto _ : state) {
    // Emptied in each iteration, otherwise only the first pass would build glyphs and the rest
    // would time cache hits.
    engine::FontLibrary::ClearAtlas();
    for (char32_t c : all) engine::FontLibrary::Glyph(c, 44);
    glyphs = engine::FontLibrary::CachedGlyphCount();
  }
  state.counters["glyphs"] = glyphs;
}
void BM_GlyphAtlasEN(benchmark::State& s) { AtlasFor(s, "EN"); }
void BM_GlyphAtlasCN(benchmark::State& s) { AtlasFor(s, "CN"); }
BENCHMARK(BM_GlyphAtlasEN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphAtlasCN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
