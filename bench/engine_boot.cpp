// Start-up cost: CPU time from process start to the home scene, headless, and peak memory.
// The design's fixed waits (the 0.5 s load delay and the 0.3 s fades) are game time: under
// the fixed step they cost frames, not waiting, so the CPU time measured is the work alone.
#include <sys/resource.h>

#include <cstdio>
#include <ctime>

#include "engine/app/App.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "app/GameEntry.h"
#include "support/EngineTest.h"

static double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
  const double cpuAtMain = CpuSeconds();  // loading the libraries and static initialisers
  // --storage DIR reuses a folder: run twice to measure a warm start (record files present).
  std::filesystem::path keep;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--storage") keep = argv[i + 1];
  engine::AppOptions o;
  o.headless = true;
  o.fixedDt = 1.0 / 60.0;
  o.storage = keep.empty() ? MakeTempDir("boot") : keep;
  o.assets = SourceDir() / "assets";
  o.seed = 1;
  o.offline = true;
  if (!engine::App::Init(o)) return 1;
  const double cpuAfterInit = CpuSeconds();
  StartGame({});
  int frames = 0;
  double cpuAtHome = -1;
  double stepCpu = 0;
  while (frames < 2000) {
    double before = CpuSeconds();
    engine::App::Step();
    stepCpu += CpuSeconds() - before;
    ++frames;
    auto* s = engine::SceneManager::GetActiveScene();
    if (s && s->name() == "Home") {
      cpuAtHome = CpuSeconds();
      break;
    }
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("frames to the home scene: %d\n", frames);
  std::printf("cpu from process start to home: %.1f ms\n", cpuAtHome * 1000.0);
  std::printf("  before main (libraries, static init): %.1f ms\n", cpuAtMain * 1000.0);
  std::printf("  App::Init: %.1f ms\n", (cpuAfterInit - cpuAtMain) * 1000.0);
  std::printf("  frames: %.1f ms\n", stepCpu * 1000.0);
  std::printf("peak rss: %.1f MB\n", ru.ru_maxrss / 1024.0);
  engine::App::Shutdown();
  if (keep.empty()) std::filesystem::remove_all(o.storage);
  return cpuAtHome < 0 ? 1 : 0;
}
