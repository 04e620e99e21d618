#pragma once
// How fast and how well the autoplay bot plays (--skill casual|good|expert). Times are game
// seconds; the figures behind them are in docs/decisions.md ("Level simulator").
#include <optional>
#include <random>
#include <string>

struct BotSkill {
  std::string name = "expert";
  float reaction = 0;         // before each pick
  float searchPerItem = 0;    // per visible item, looking for a pair
  float partnerPerItem = 0;   // per visible item, looking for a known partner
  int dragFrames = 10;        // finger from the item to the tray
  int holdFrames = 12;        // held over the tray before the release
  float mistakeRate = 0;      // a second pick that is the wrong item
  float stuckBooster = 0;     // no pair in sight this long: a tip, later ice (0: never)

  static std::optional<BotSkill> Named(const std::string& name);
  // The skill of this run (--skill); expert when none was given.
  static const BotSkill& Current();
  static void SetCurrent(const BotSkill& skill);
};

// The bot's own dice, seeded from --seed, so a skill's delays and slips never move the game's
// random stream (the spawn uses that one).
std::mt19937& BotDice();
float BotRoll();  // uniform in [0, 1)
