// pairfall-crashchurn: the child that tools/crashtest kills. The game's engine and data layer
// headless: the bundle and the record files (the first start writes them all), then a frame
// loop that changes stored columns every frame, at play's 60 frames a second (--fps), — coins, stars, stageCount, a
// timer of the profile, a claim timer's timestamp, one setting — all to the same counter.
// Each change is reported on stdout as "set <counter> <monotonic seconds>" once it is queued.
#include <CLI/CLI.hpp>

#include <time.h>

#include <algorithm>
#include <cstdio>

#include "data/ClaimTimerData.h"
#include "data/GameData.h"
#include "data/Profile.h"
#include "data/Rows.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "engine/storage/Storage.h"

namespace {
double Monotonic() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Changes stored columns every frame until it is killed (tools/crashtest)."};
  engine::AppOptions o;
  o.headless = true;
  o.offline = true;
  o.fixedDt = 1.0 / 60.0;
  int frames = -1;
  double fps = 60;
  cli.add_option("--storage", o.storage, "Private storage folder")->required();
  cli.add_option("--frames", frames, "Stop after N changes (default: until killed)");
  cli.add_option("--fps", fps, "Frames (and so changes) a second, as play runs them; 0: as fast as it can");
  CLI11_PARSE(cli, argc, argv);
  if (!engine::App::Init(o)) return 1;
  std::string why;
  auto text = engine::Resources::LoadText(GameData::kBundlePath);
  auto plain = text ? GameData::DecryptBundle(*text, why) : std::nullopt;
  if (!plain || !GameData::Instance().InitFromPlainText(*plain)) {
    std::fprintf(stderr, "crashchurn: the tables did not load: %s\n", plain ? GameData::Instance().LastError().c_str() : why.c_str());
    return 1;
  }
  Profile* p = tables::ProfileRow();
  auto& timers = GameData::Instance().claimTimerDataList;
  if (!p || timers.empty()) return 1;
  // Carry on from what the last run left, so every value of a run is new.
  int64_t v = std::max<int64_t>({p->Coin(), p->StarCount(), p->TimeRemain(), timers[0]->LastTimestamp(),
                                 engine::Settings::GetInt("crashtest", 0)});
  std::printf("start %lld %s\n", static_cast<long long>(v), timers[0]->JsonFilePath().c_str());
  std::fflush(stdout);
  double next = Monotonic();
  for (int n = 0; frames < 0 || n < frames; ++n) {
    if (fps > 0) {
      next += 1.0 / fps;
      double wait = next - Monotonic();
      if (wait > 0) {
        timespec ts{static_cast<time_t>(wait), static_cast<long>((wait - static_cast<time_t>(wait)) * 1e9)};
        ::nanosleep(&ts, nullptr);
      }
    }
    ++v;
    int c = static_cast<int>(v);
    p->SetCoin(c);
    p->SetStarCount(c);
    p->SetStageCount(c % 200);
    p->SetTimeRemain(c);
    timers[0]->SetLastTimestamp(v);
    engine::Settings::SetInt("crashtest", c);
    // The frame queues the settings file at its end, as every frame of the game does.
    engine::App::Step();
    std::printf("set %lld %.6f\n", static_cast<long long>(v), Monotonic());
    std::fflush(stdout);
  }
  engine::App::Shutdown();
  return 0;
}
