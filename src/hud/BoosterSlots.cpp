/*
 * Switches each slot between its lock and its button by comparing the stage with the row's unlock
 * level; each call adds another click listener to an open button.
 */
#include "hud/BoosterSlots.h"

#include <string>

#include "data/Rows.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/LTLocalization.h"

namespace hud {

void ShowBoosterSlots(int stage, std::initializer_list<BoosterSlot> slots) {
  for (const BoosterSlot& s : slots) {
    DaojuData* row = tables::BoosterRow(s.row);
    int unlock = row ? row->unlockLevel : 0;
    bool open = stage >= unlock;
    if (engine::GameObject* g = s.lock->Get()) g->SetActive(!open);
    engine::Button* b = s.button->Get();
    if (b) b->gameObject()->SetActive(open);
    if (!open) {
      // The stage counts from 0 but labels from 1, so unlock level 4 reads as level 5.
      if (auto* t = s.lockText->Get()) t->SetText(VERodo::LTLocalization::GetText("level_n", std::to_string(unlock + 1)));
    } else if (b && s.use) {
      b->onClick.AddListener(s.use);
    }
  }
}

}  // namespace hud
