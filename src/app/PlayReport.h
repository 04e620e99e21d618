#pragma once
// The figures of each level a bot run plays (--report FILE), one JSON line a level, for
// build/pairfall-playtest: outcome, limit, clock used, pairs, merges, mismatches, best combo,
// stars, boosters, revives, the profile's correctTime, CPU ms. It also ends a run that can no
// longer tell anything: no merge in 20 s of play (stuck), an item outside the box (escaped),
// or a level still going at three times its limit (hung).
#include <string>

#include "engine/scene/Component.h"

class GameSceneManager;

class PlayReport {
 public:
  // Exit statuses of a headless bot run besides 0 won, 1 time-up and 4 cut by --frames.
  static constexpr int kStuck = 5, kEscaped = 6, kHung = 7;
  static constexpr float kStuckSeconds = 20;

  static PlayReport& Instance();
  bool Enabled() const { return !path_.empty(); }
  void SetPath(const std::string& path) { path_ = path; }

  // One frame of the level (gsm may be null between levels). Non-zero: the run must end now
  // with that status; its line is written.
  int Frame(GameSceneManager* gsm);
  // The level ended as the bot saw it; writes its line unless written already.
  void LevelEnded(GameSceneManager* gsm, const std::string& outcome);

 private:
  void Begin(GameSceneManager* gsm);
  void Write(GameSceneManager* gsm, const std::string& outcome);
  bool Escaped() const;
  std::string path_;
  engine::Handle<engine::Component> level_;
  bool written_ = false;
  int row_ = 0, stage_ = 0, limit_ = 0, pairs_ = 0;
  int merges_ = 0, mismatchBase_ = 0, maxCombo_ = 1, boosters_ = 0, revives_ = 0;
  int fieldLeft_ = 0, lastCombo_ = 1, tips_ = 0, ice_ = 0, wonFrames_ = 0;
  float added_ = 0, lastTime_ = 0, play_ = 0, sinceMerge_ = 0, scene_ = 0;
  bool wasTimeUp_ = false;
  double cpu0_ = 0;
};
