#pragma once
// The game's side of main(): its own flags, what it starts, and its exit status.
#include <CLI/CLI.hpp>

#include <string>

struct GameEntryOptions {
  bool gallery = false;   // --gallery: the UI gallery scene
  int playLevel = 0;      // --play-level N: straight into level N (no life spent)
  bool autoplay = false;  // --autoplay: the bot plays levels through touch input
  int page = 2;           // --page N: the home screen opens on page N (0 shop .. 4 leaderboard)
  int levels = 0;         // --levels K: with --autoplay, K levels won through the dialogs, then home
  std::string skill = "expert";  // --skill: the bot's pace and slips (casual, good, expert)
  std::string report;            // --report FILE: the bot's figures, a JSON line a level
  bool tutorial = false;   // --tutorial: straight into the tutorial level (no life spent)
  bool guideDemo = false;  // --guide-demo: the guide overlay's development screen
};

void AddGameFlags(CLI::App& cli, GameEntryOptions& opts);
// Loads the start scene (build index 0). Non-zero: cannot start.
int StartGame(const GameEntryOptions& opts);
// Exit status after the loop: non-zero when start-up failed in a way headless runs must report
// (3), or when --frames ended an --autoplay run before its level ended (4).
int FinishGame();
const GameEntryOptions& CurrentGameOptions();
