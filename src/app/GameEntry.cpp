#include "app/GameEntry.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "app/Gallery.h"

namespace {
GameEntryOptions g_opts;
std::string g_fatal;
}  // namespace

void AddGameFlags(CLI::App& cli, GameEntryOptions& o) {
  cli.add_flag("--gallery", o.gallery, "Open the UI gallery: every dialog template in turn");
  cli.add_option("--play-level", o.playLevel, "Boot, then enter level N directly without spending a life");
  cli.add_flag("--autoplay", o.autoplay, "Let the bot play levels through touch input");
  cli.add_option("--levels", o.levels,
                 "With --autoplay: walk the dialogs after each level until K levels are won, then go home and exit 0")
      ->check(CLI::Range(1, 100000));
}

int StartGame(const GameEntryOptions& opts) {
  g_opts = opts;
  if (opts.gallery) return StartGallery();
  if (engine::SceneManager::SceneCountInBuildSettings() == 0) {
    engine::log::Error("APP: no scenes in the build list; cannot start");
    return 1;
  }
  engine::SceneManager::LoadScene(0);
  return 0;
}

int FinishGame() {
  if (!g_fatal.empty()) {
    engine::log::Error("APP: start-up failed: {}", g_fatal);
    return 3;
  }
  return 0;
}

const GameEntryOptions& CurrentGameOptions() { return g_opts; }

void ReportFatalStartupError(const std::string& what) {
  g_fatal = what;
  if (engine::App::IsHeadless()) engine::App::Quit(3);
}
