#pragma once
// The autoplay bot (--autoplay): plays the level through the same touch input a player
// uses. It finds an item it can see, touches it, drags it over the tray and lets go, then
// does the same with its partner. Headless, it ends the run once the level is over.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "match/Item.h"

class AutoPlayer : public engine::Component {
 public:
  static constexpr int kFinger = 0;
  bool quitWhenOver = true;  // headless runs end with the level (0 won, 1 lost)
  // Whether a bot has seen its level to the end in this run (the exit status needs it).
  static bool LevelEnded() { return levelEnded_; }

  void Update() override;

  // The next item to move: the tray's partner, else one of a pair that can both be reached.
  Item* ChooseItem();
  // Whether a touch at the item's screen point picks this very item.
  static bool Touchable(Item* item);

 private:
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
};
