/*
 * Prints a booster's count and picks the badge that goes with it. RefreshCount stores the number
 * and then calls RefreshState, which also has to be called after a change of the Global selection
 * flags for the badge to follow.
 */
#include "match/Booster.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/state/Global.h"

PAIRFALL_COMPONENT(Booster)

void Booster::VisitFields(engine::FieldVisitor& v) {
  v.Field("countTxt", countTxt);
  v.Field("stateGroup", stateGroup);
  v.Field("selectState", selectState);
  v.Enum("boosterType", type);  // "type" names the component in a template
  v.Field("id", id);
}

void Booster::RefreshCount(int c) {
  count = c;
  if (auto* t = countTxt.Get()) t->SetText(std::to_string(count));
  RefreshState();
}

void Booster::RefreshState() {
  engine::GameObject* group = stateGroup.Get();
  if (group) group->SetActive(false);
  if (count > 0) {
    // With stock left, a Consume booster shows no badge; other types show the check only if
    // selected.
    if (type == BoosterType::Consume) return;
    bool selected = (id == 1 && Global::usePioneerBooster1) || (id == 2 && Global::usePioneerBooster2);
    if (!selected) return;
    if (group) group->SetActive(true);
    if (auto* img = selectState.Get()) img->sprite = "Sprite/check";
    return;
  }
  if (group) group->SetActive(true);
  if (auto* img = selectState.Get()) img->sprite = "Sprite/add";
}
