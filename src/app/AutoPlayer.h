#pragma once
// The autoplay bot (--autoplay): plays the level through the same touch input a player
// uses. It finds an item it can see, touches it, drags it over the tray and lets go, then
// does the same with its partner. Headless, it ends the run once the level is over; with
// --levels K it walks the dialogs after each level by tapping their buttons (found by object
// path) until K levels are won, then goes home and ends the run there.
#include <glm/glm.hpp>

#include <string>

#include "engine/scene/Component.h"
#include "match/Item.h"

class TutorialSceneManager;

class AutoPlayer : public engine::Component {
 public:
  static constexpr int kFinger = 0;
  bool quitWhenOver = true;  // headless runs end with the level (0 won, 1 lost)
  // Whether a bot has seen its level to the end in this run (the exit status needs it).
  static bool LevelEnded() { return levelEnded_; }
  int levelsToPlay = 0;      // --levels K: walk the dialogs until K levels are won
  int levelsWon = 0;

  // The button the bot taps next on the top dialog (path below the view), "" to wait.
  std::string DialogButton(const std::string& view, engine::GameObject* root) const;

  void Update() override;

  // The next item to move: the tray's partner, else one of a pair that can both be reached.
  Item* ChooseItem();
  // Whether a touch at the item's screen point picks this very item.
  static bool Touchable(Item* item);

 private:
  // The tutorial: the same moves on its laid-out pairs; headless, the run ends once the win has
  // pushed its dialog (unless --levels walks on).
  void PlayTutorial(TutorialSceneManager* tsm);
  Item* ChooseTutorialItem();
  // The guide demo: taps the button of each step; true while a guide screen is being driven.
  bool DriveGuide();
  int guideCooldown_ = 0;
  int overFrames_ = 0;
  void WalkDialogs();
  bool TapButton(engine::GameObject* root, const std::string& path);
  enum class Phase { Choose, Drag, Hold, Release, Wait };
  Phase phase_ = Phase::Choose;
  engine::Handle<Item> target_;
  engine::Handle<Item> dropped_;  // the first of a pair, released and not yet landed
  glm::vec2 from_{0}, to_{0};
  int step_ = 0;
  int waited_ = 0;
  int hidden_ = 0;
  bool reported_ = false;
  static inline bool levelEnded_ = false;
  engine::Handle<engine::Component> counted_;  // the level whose result was counted
  int tapCooldown_ = 0;
  bool tapDown_ = false;
  static constexpr int kLivesAdTaps = 3;
  mutable int livesAdTaps_ = 0;  // video taps on the lives dialog since a life last came
  glm::vec2 tapAt_{0};
};
