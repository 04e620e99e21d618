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
  // With the tray's partner hidden it picks a blocker or the tray's item to move aside
  // (movingAside() then says so).
  Item* ChooseItem();
  bool movingAside() const { return aside_; }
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
  bool TapButton(engine::GameObject* root, engine::GameObject* button);
  enum class Phase { Choose, Think, Drag, Hold, Release, Wait };
  void Touch(Item* it);
  // A screen point of the field far from every item and from the tray.
  glm::vec2 FreeFloor(Item* moving) const;
  // The skill's search before a pick (game seconds).
  float ThinkTime(bool partnerKnown) const;
  // Tip, else ice, after a while without a merge (the skill says how long).
  bool TryBooster();
  int VisibleCount() const;
  Phase phase_ = Phase::Choose;
  engine::Handle<Item> target_;
  engine::Handle<Item> dropped_;  // the first of a pair, released and not yet landed
  glm::vec2 from_{0}, to_{0};
  int step_ = 0;
  int waited_ = 0;
  int hidden_ = 0;
  int asideMoves_ = 0;     // blockers moved for the tray's hidden partner
  bool aside_ = false;     // the pick in hand is a move aside, not one of a pair
  bool partnerPick_ = false;
  bool slip_ = false;      // the pick in hand is a skill's mistake
  float think_ = 0;
  float sinceMerge_ = 0;
  int pairsSeen_ = -1;
  bool boosterDown_ = false;
  glm::vec2 boosterAt_{0};
  const void* lastTapContext_ = nullptr;  // the dialog and button tapped last, and how often
  std::string lastTapPath_;
  int sameTaps_ = 0;
  bool reported_ = false;
  static inline bool levelEnded_ = false;
  engine::Handle<engine::Component> counted_;  // the level whose result was counted
  int tapCooldown_ = 0;
  bool tapDown_ = false;
  static constexpr int kLivesAdTaps = 3;
  mutable int livesAdTaps_ = 0;  // video taps on the lives dialog since a life last came
  glm::vec2 tapAt_{0};
};
