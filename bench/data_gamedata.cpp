// GameData start-up costs: a first start (queues every record file), a warm start (reads them)
// against the floor of reading the same files and deciphering the same bundle without parsing,
// one stored-column set on the profile (the frame's share: serialise and queue), and the time
// from that set until the storage writer has the file on disk.
//   build/bench_data_gamedata --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "data/GameData.h"
#include "engine/core/Config.h"
#include "engine/net/Crypto.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  spdlog::set_level(spdlog::level::warn);
  engine::Resources::SetRoot(SourceDir() / "assets");
  engine::Config::Reload();
}

// Init without the network: load, decipher, build, overlay the record files.
bool InitOffline() {
  auto text = engine::Resources::LoadText(GameData::kBundlePath);
  if (!text) return false;
  std::string why;
  auto plain = GameData::DecryptBundle(*text, why);
  if (!plain) return false;
  return GameData::Instance().InitFromPlainText(*plain, false);
}

// Reading the same files and deciphering the same bundle, parsing nothing.
size_t Floor() {
  size_t bytes = 0;
  auto text = engine::Resources::LoadText(GameData::kBundlePath);
  auto raw = engine::crypto::Base64Decode(*text);
  auto plain = engine::crypto::Aes256EcbDecrypt(*raw, GameData::DataKey());
  bytes += plain->size();
  for (auto& e : fs::directory_iterator(engine::Storage::Root() / "json"))
    if (auto f = engine::Storage::Read(e.path())) bytes += f->size();
  return bytes;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_InitFirstStart(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    state.PauseTiming();
    fs::path dir = MakeTempDir("bench-first");
    engine::Storage::SetRoot(dir);
    GameData::Instance().Clear();
    state.ResumeTiming();
    if (!InitOffline()) state.SkipWithError("the bundle does not load; build gamedata_bundle");
    state.PauseTiming();
    engine::Storage::Flush();  // the writer's share, off the frame thread
    fs::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InitFirstStart)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_InitWarmStart(benchmark::State& state) {
  Setup();
  fs::path dir = MakeTempDir("bench-warm");
  engine::Storage::SetRoot(dir);
  GameData::Instance().Clear();
  if (!InitOffline()) {
    state.SkipWithError("the bundle does not load; build gamedata_bundle");
    return;
  }
  engine::Storage::Flush();  // the files are on disk before the warm starts read them
  std::vector<double> warm, floor;
  for (auto _ : state) {
    GameData::Instance().Clear();
    auto t0 = Clock::now();
    InitOffline();
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(Floor());
    auto t2 = Clock::now();
    warm.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    floor.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  double w = Median(warm), f = Median(floor);
  state.counters["warm_us"] = w;
  state.counters["floor_us"] = f;
  state.counters["ratio"] = f > 0 ? w / f : 0;
  state.counters["files"] = static_cast<double>(std::distance(fs::directory_iterator(dir / "json"), fs::directory_iterator{}));
  fs::remove_all(dir);
}
BENCHMARK(BM_InitWarmStart)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ProfileSetCoin(benchmark::State& state) {
  Setup();
  fs::path dir = MakeTempDir("bench-set");
  engine::Storage::SetRoot(dir);
  GameData::Instance().Clear();
  if (!InitOffline()) {
    state.SkipWithError("the bundle does not load; build gamedata_bundle");
    return;
  }
  auto& p = *GameData::Instance().profileList[0];
  int v = 0;
  for (auto _ : state) p.SetCoin(++v);
  engine::Storage::Flush();
  fs::remove_all(dir);
}
BENCHMARK(BM_ProfileSetCoin)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Set, then wait until the writer has renamed the file into place and synced its folder.
void BM_ProfileSetToDisk(benchmark::State& state) {
  Setup();
  fs::path dir = MakeTempDir("bench-disk");
  engine::Storage::SetRoot(dir);
  GameData::Instance().Clear();
  if (!InitOffline()) {
    state.SkipWithError("the bundle does not load; build gamedata_bundle");
    return;
  }
  engine::Storage::Flush();
  auto& p = *GameData::Instance().profileList[0];
  std::vector<double> ms;
  int v = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    p.SetCoin(++v);
    while (engine::Storage::IsQueued(p.JsonFilePath())) std::this_thread::sleep_for(std::chrono::microseconds(100));
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = Median(ms);
  state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
  fs::remove_all(dir);
}
BENCHMARK(BM_ProfileSetToDisk)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
