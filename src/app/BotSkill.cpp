/*
 * Holds the one skill the bot reads as it plays and the dice behind its delays and slips;
 * SetCurrent copies into the shared value, so references from Current() see the change.
 */
#include "app/BotSkill.h"

#include "engine/app/App.h"

namespace {
BotSkill g_skill;
}  // namespace

std::optional<BotSkill> BotSkill::Named(const std::string& name) {
  BotSkill s;
  s.name = name;
  if (name == "expert") return s;  // the bot's pace before it had skills
  if (name == "good") {
    s.reaction = 0.30f;
    s.searchPerItem = 0.018f;
    s.partnerPerItem = 0.010f;
    s.dragFrames = 16;
    s.holdFrames = 12;
    s.mistakeRate = 0.03f;
    s.stuckBooster = 8;
    return s;
  }
  if (name == "casual") {
    s.reaction = 0.55f;
    s.searchPerItem = 0.035f;
    s.partnerPerItem = 0.020f;
    s.dragFrames = 24;
    s.holdFrames = 14;
    s.mistakeRate = 0.08f;
    s.stuckBooster = 12;
    return s;
  }
  return std::nullopt;
}

const BotSkill& BotSkill::Current() { return g_skill; }
void BotSkill::SetCurrent(const BotSkill& skill) { g_skill = skill; }

std::mt19937& BotDice() {
  // Seeded once, on the first call, so the options must be set before it: seed 1 gives 2654435778,
  // no seed gives 17.
  static std::mt19937 dice([] {
    auto seed = engine::App::Options().seed;
    return static_cast<std::mt19937::result_type>(seed ? *seed * 2654435761u + 17u : 17u);
  }());
  return dice;
}

float BotRoll() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(BotDice()); }
