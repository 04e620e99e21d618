/*
 * Runs a headless engine around each test, on a storage folder of its own, and steps its frames.
 * SetUp always sets headless, audio and storage; the other options get test values only where they
 * look unset.
 */
#include "support/EngineTest.h"

#include <atomic>
#include <random>

#include "engine/app/App.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/settings/Settings.h"

namespace fs = std::filesystem;

fs::path SourceDir() { return PAIRFALL_SOURCE_DIR; }

fs::path MakeTempDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  // The process id separates test processes running at once, the counter the calls within one.
  fs::path p = fs::temp_directory_path() /
               ("pairfall-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

void EngineTest::SetUp() {
  storage = MakeTempDir("test");
  options.headless = true;
  options.audio = true;  // tests play through the real mixer on its dummy device
  if (options.fixedDt <= 0) options.fixedDt = 1.0 / 60.0;
  options.storage = storage;
  if (!options.seed) options.seed = 12345;
  if (options.assets.empty()) options.assets = SourceDir() / "assets";
  // A fixture that wants 540 x 960 must set it after this SetUp, as MatchTest does.
  if (options.width == 540 && options.height == 960) {
    options.width = 1080;
    options.height = 1920;
  }
  ASSERT_TRUE(engine::App::Init(options));
}

void EngineTest::TearDown() {
  engine::ScriptedInput::Clear();
  engine::App::Shutdown();
  std::error_code ec;
  fs::remove_all(storage, ec);
}

void EngineTest::Frames(int n) {
  for (int i = 0; i < n; ++i) engine::App::Step();
}

bool EngineTest::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    engine::App::Step();
  }
  // Sees the effect of the last Step.
  return pred();
}
