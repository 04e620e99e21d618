/*
 * Turns the parsed game options into a start and, after the loop, into an exit status. StartGame
 * copies the options into g_opts before anything else, because the hooks read them later through
 * CurrentGameOptions and FinishGame reads them at the end. It then sets up the bot's skill, the
 * report and the hooks, and picks one way in: the gallery, the guide demo or scene 0. FinishGame
 * is meant for after the loop, when the frame count and the bot's result are final.
 */
#include "app/GameEntry.h"

#include "app/AutoPlayer.h"
#include "app/BotSkill.h"
#include "app/PlayReport.h"
#include "engine/app/App.h"
#include "engine/app/NetworkWait.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "app/Gallery.h"
#include "tutorial/GuideDemo.h"
#include "app/Wiring.h"
#include "frame/StartupError.h"
#include "home/HomeWindow.h"

namespace {
GameEntryOptions g_opts;

int StartGuideDemoRun() {
  if (int code = StartGuideDemo()) return code;
  if (g_opts.autoplay) {
    auto* bot = engine::GameObject::Create("AutoPlayer");
    // The bot has to outlive scene changes, since it is created once here and not by any scene.
    bot->MarkDontDestroyOnLoad();
    bot->AddComponent<AutoPlayer>();
  }
  return 0;
}
}  // namespace

// CLI11 keeps references to these fields and writes them while parsing, so the options object must
// outlive the parse. A value outside a check, such as page 5, is refused there and never reaches
// StartGame.
void AddGameFlags(CLI::App& cli, GameEntryOptions& o) {
  cli.add_flag("--gallery", o.gallery, "Open the UI gallery: every dialog template in turn");
  cli.add_option("--play-level", o.playLevel, "Boot, then enter level N directly without spending a life");
  cli.add_flag("--tutorial", o.tutorial, "Boot, then enter the tutorial level directly without spending a life");
  cli.add_flag("--guide-demo", o.guideDemo, "Open the guide overlay's development screen (a four-step guide)");
  cli.add_flag("--autoplay", o.autoplay, "Let the bot play levels through touch input");
  cli.add_option("--page", o.page, "Open the home screen on page N (0 shop, 1 lives, 2 play, 3 team, 4 leaderboard)")
      ->check(CLI::Range(0, 4));
  cli.add_option("--levels", o.levels,
                 "With --autoplay: walk the dialogs after each level until K levels are won, then go home and exit 0")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--skill", o.skill, "With --autoplay: the bot plays as a casual, good or expert player")
      ->check(CLI::IsMember({"casual", "good", "expert"}));
  cli.add_option("--report", o.report, "With --autoplay: append each level's figures to FILE (a JSON line a level)");
}

int StartGame(const GameEntryOptions& opts) {
  g_opts = opts;
  // A name that BotSkill does not know leaves the current skill as it is.
  if (auto skill = BotSkill::Named(opts.skill)) BotSkill::SetCurrent(*skill);
  PlayReport::Instance().SetPath(opts.autoplay ? opts.report : "");
  WireGame();
  // Set before any scene loads, so the home screen finds its page when it opens.
  HomeWindow::startPage = opts.page;
  // The gallery wins over the guide demo when both flags are given, and neither needs a scene in
  // the build list.
  if (opts.gallery) return StartGallery();
  if (opts.guideDemo) return StartGuideDemoRun();
  if (engine::SceneManager::SceneCountInBuildSettings() == 0) {
    engine::log::Error("APP: no scenes in the build list; cannot start");
    return 1;
  }
  engine::SceneManager::LoadScene(0);
  return 0;
}

int FinishGame() {
  if (!FatalStartupError().empty()) {
    engine::log::Error("APP: start-up failed: {}", FatalStartupError());
    return 3;
  }
  // A bot run cut by --frames has not shown what it was asked to: say so, never report success.
  const engine::AppOptions& o = engine::App::Options();
  // Frames held for the network do not count towards the limit: with --frames 600, 650 frames of
  // which 50 were held count as 600, and the run is treated as cut.
  int counted = engine::Time::frameCount() - engine::NetworkWait::HeldFrames();
  if (g_opts.autoplay && o.frames >= 0 && counted >= o.frames && !AutoPlayer::LevelEnded()) {
    engine::log::Error("AUTOPLAY: the run ended after {} frames (--frames {}) before the level ended", counted,
                       o.frames);
    return 4;
  }
  return 0;
}

const GameEntryOptions& CurrentGameOptions() { return g_opts; }
