#pragma once
// The game's side of main(): its own flags, what it starts, and its exit status.
#include <CLI/CLI.hpp>

struct GameEntryOptions {
  bool gallery = false;   // --gallery: the UI gallery scene
  int playLevel = 0;      // --play-level N: straight into level N (no life spent)
  bool autoplay = false;  // --autoplay: the bot plays levels through touch input
  int levels = 0;         // --levels K: with --autoplay, K levels won through the dialogs, then home
};

void AddGameFlags(CLI::App& cli, GameEntryOptions& opts);
// Loads the start scene (build index 0). Non-zero: cannot start.
int StartGame(const GameEntryOptions& opts);
// Exit status after the loop: non-zero when start-up failed in a way headless runs must report.
int FinishGame();
const GameEntryOptions& CurrentGameOptions();
// A failure that must end a headless run with a non-zero status (e.g. a damaged bundle).
void ReportFatalStartupError(const std::string& what);
