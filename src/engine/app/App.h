#pragma once
// The application: backend choice, storage, settings, the frame loop and quitting.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Backend;

struct AppOptions {
  bool headless = false;
  int frames = -1;             // exit after N frames (-1: run until quit)
  double fixedDt = 0;          // 0: measured real time
  std::filesystem::path storage;  // empty: the default storage folder
  std::filesystem::path script;
  std::filesystem::path record;      // --record: the touches taken in, written at exit as a script
  std::filesystem::path screenshot;  // PNG of the last frame (window backend)
  int width = 540, height = 960;
  std::optional<uint64_t> seed;
  bool offline = false;
  bool audio = false;          // open a sound device (a silent dummy one) in a headless run too
  std::optional<int64_t> clock;  // --clock EPOCH
  std::filesystem::path assets;  // empty: found beside the binary or in the source tree
  std::string title = "Pairfall";
};

class App {
 public:
  // Sets up log, storage, settings, random, time, resources and the backend.
  static bool Init(const AppOptions& opts);
  // Runs until Quit or the frame limit; returns the exit code.
  static int Run();
  static void Step();      // one frame (tests drive this)
  static void RunFrames(int n);
  static void Quit(int code = 0);
  static bool QuitRequested();
  static void Shutdown();  // saves settings, flushes the storage writer, tears down the world and backend

  static const AppOptions& Options();
  static bool IsHeadless();
  static bool IsRunning();  // between Init and Shutdown
  static Backend* GetBackend();
  // OnApplicationPause to every component; a pause also writes every queued save.
  static void SetPaused(bool paused);
  // SIGINT or SIGTERM that asked the loop to stop (0: none). Such a run exits 0 after saving.
  static int StopSignal();
  static std::filesystem::path FindAssets(const std::filesystem::path& hint);
};

}  // namespace engine
