// Pairfall: flags, backend choice, run.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "app/GameEntry.h"
#include "app/StateHash.h"

// Runs the program in a fixed order: parse, start the engine, start the game, loop, judge the
// result, print the state hash, shut down. Bad arguments return before the engine is touched.
int main(int argc, char** argv) {
  CLI::App cli{"Pairfall: drag matching pairs onto the tray before the clock runs out."};
  engine::AppOptions o;
  GameEntryOptions game;
  std::string size;
  // Optional values keep "not given" apart from a given 0, which is a valid seed and a valid
  // clock.
  std::optional<uint64_t> seed;
  std::optional<int64_t> clock;
  bool version = false;
  cli.add_flag("--headless", o.headless, "Run without a window, with a null renderer and a fixed time step");
  cli.add_flag("--audio", o.audio, "With --headless: still open a (silent) sound device and play through the mixer");
  cli.add_option("--frames", o.frames, "Exit after N frames");
  cli.add_option("--fixed-dt", o.fixedDt, "Fixed time step in seconds (e.g. 0.016667)");
  cli.add_option("--storage", o.storage, "Private storage folder (default $XDG_DATA_HOME/pairfall)");
  cli.add_option("--script", o.script, "JSON script of touches, taps, text and back keys by frame");
  cli.add_option("--record", o.record, "Write the touches of this run by frame to FILE as a --script");
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame (window backend)");
  cli.add_option("--size", size, "Window or screen size WxH (default 540x960)");
  cli.add_option("--seed", seed, "Seed the engine's random generator");
  cli.add_flag("--offline", o.offline, "No internet: the time service and refreshes are not asked");
  cli.add_option("--clock", clock, "Start the device clock at this UTC epoch second");
  cli.add_option("--assets", o.assets, "Assets folder (default: found beside the build)");
  cli.add_flag("--version", version, "Print the version and exit");
  AddGameFlags(cli, game);
  // This macro returns from main itself, after a parse error and also after --help.
  CLI11_PARSE(cli, argc, argv);

  if (version) {
    std::printf("pairfall %s\n", PAIRFALL_VERSION);
    return 0;
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    // Both numbers must be read and lie between 64 and 8192: "1080x1920" passes, while "1080"
    // yields only one number and exits with 2.
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
      std::cerr << "--size must be WxH, e.g. 1080x1920\n";
      return 2;
    }
    o.width = w;
    o.height = h;
  }
  o.seed = seed;
  o.clock = clock;

  if (!engine::App::Init(o)) {
    if (!o.headless) std::cerr << "pairfall: no display available; run with --headless\n";
    engine::App::Shutdown();
    return 1;
  }
  int code = StartGame(game);
  // The loop is skipped when the start failed, but FinishGame is still asked. The higher status
  // wins, so a loop that returned 0 and a cut bot run give 4.
  if (code == 0) code = engine::App::Run();
  code = std::max(code, FinishGame());
  // Same build, seed, clock and script: same line.
  std::printf("state hash: %s\n", StateHash().c_str());
  std::fflush(stdout);
  engine::App::Shutdown();
  return code;
}
