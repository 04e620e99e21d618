#pragma once
// The two booster buttons of a level's HUD: below its unlock level a slot shows its lock with
// "Level N"; from it on, the button shows and calls its use. The match HUD and the tutorial's
// window lay their boosters out the same way.
#include <functional>
#include <initializer_list>

#include "engine/core/FieldVisitor.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace hud {

struct BoosterSlot {
  int row;  // the booster's row in the booster table
  engine::ObjectRef* lock;
  engine::ComponentRef<engine::Text>* lockText;
  engine::ComponentRef<engine::Button>* button;
  std::function<void()> use;
};

// stage: the player's stage count (a row unlocks once it reaches the row's unlock level).
void ShowBoosterSlots(int stage, std::initializer_list<BoosterSlot> slots);

}  // namespace hud
