/*
 * Fills the touch hooks inherited from ItemPicker and keeps the list of items still on the field.
 * The scene manager calls Init, which sets the picking rules, and then OnGamePrepare, which turns
 * the scene's references into live items. From then on Update reads touches each frame, and the
 * tray calls RemoveItem when a pair merges. A small relay on each item passes a landing on top of
 * a tray item to the tray.
 */
#include "tutorial/TutorialController.h"

#include <algorithm>

#include "data/Rows.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "tutorial/TutorialMergeController.h"
#include "tutorial/TutorialWindow.h"

PAIRFALL_COMPONENT(TutorialController)
PAIRFALL_COMPONENT(TutorialTrayRelay)

void TutorialController::VisitFields(engine::FieldVisitor& v) {
  // The stored name "itemList" fills items, the laid-out references; the member called itemList is
  // built later, in OnGamePrepare.
  v.Field("itemList", items);
  v.Field("upSpeed", upSpeed);
  v.Field("rotationSpeed", rotationSpeed);
}

void TutorialController::Awake() { instance_ = this; }

void TutorialController::OnDestroy() {
  // Cleared only when it still points here, so a late destroy cannot wipe out a newer instance.
  if (instance_.Id() == Id()) instance_.Reset();
}

void TutorialController::Init() {
  instance_ = this;
  SetUpField();
  // Any item hit is lifted, any finger moves and drops it, and a move is where a still
  // release is measured from.
  pickRules.skipTaken = false;
  pickRules.trackFinger = false;
  pickRules.moveSetsLastMouse = true;
  // The hooks look up the tray and the window at each call, so a scene lacking either simply
  // answers "not in the tray" or skips the step.
  around.onField = [this](const Item* it) { return IsInList(it); };
  around.inTray = [](const Item* it) {
    TutorialMergeController* mc = TutorialMergeController::Instance();
    return mc && mc->Contains(it);
  };
  around.leaveTray = [](Item* it) {
    if (TutorialMergeController* mc = TutorialMergeController::Instance()) mc->OnItemLeave(it);
  };
  around.lifted = [](Item*) {
    if (TutorialWindow* w = TutorialWindow::Instance()) w->HideHand();
  };
}

void TutorialController::OnGamePrepare() {
  // Cleared first so that a second prepare does not list each item twice.
  itemList.clear();
  GlobalConfigData* c = tables::ConfigRow();
  // Without a config row the lift factor is 1.2, so an item laid out at scale 0.5 grows to 0.6
  // when lifted.
  float lift = c ? c->itemScale : 1.2f;
  for (size_t i = 0; i < items.size(); ++i) {
    engine::GameObject* go = items[i].Get();
    Item* item = go ? go->GetComponent<Item>() : nullptr;
    if (!item) {
      engine::log::Error("TUTORIAL: entry {} of the item list is not an item; left out", i);
      continue;
    }
    item->Init();
    item->itemState = ItemState::IDLE;
    // The laid-out scale is kept as the resting scale; the tray's PutOut restores it after its
    // shake.
    item->localSacle = go->transform().localScale;
    item->uplcoalSacle = item->localSacle * lift;
    if (!go->GetComponent<TutorialTrayRelay>()) go->AddComponent<TutorialTrayRelay>();
    itemList.push_back(item);
  }
}

void TutorialController::Update() {
  // No running check: the first level takes touches from its first frame.
  ReadTouches();
}

void TutorialController::RemoveItem(Item* item) {
  itemList.erase(std::remove_if(itemList.begin(), itemList.end(), [&](const auto& h) { return h.Get() == item; }),
                 itemList.end());
}

bool TutorialController::IsInList(const Item* item) const {
  // The null test matters: a handle whose item is gone would otherwise compare equal to a null
  // argument.
  return item && std::any_of(itemList.begin(), itemList.end(), [&](const auto& h) { return h.Get() == item; });
}

std::vector<Item*> TutorialController::LiveItems() const {
  std::vector<Item*> out;
  for (auto& h : itemList)
    if (Item* it = h.Get(); it && !it->IsDestroyPending()) out.push_back(it);
  return out;
}

// Reads the laid-out references and not itemList, because the window asks for it before
// OnGamePrepare has filled that list.
Item* TutorialController::FirstItem() const {
  for (auto& r : items)
    if (engine::GameObject* g = r.Get())
      if (Item* it = g->GetComponent<Item>()) return it;
  return nullptr;
}

void TutorialTrayRelay::OnCollisionEnter(const engine::Collision& c) {
  TutorialMergeController* mc = TutorialMergeController::Instance();
  Item* self = gameObject()->GetComponent<Item>();
  // Only the item lying in the tray forwards the hit; on an item outside it, the relay stops here.
  if (!mc || !self || !mc->Contains(self) || !c.gameObject) return;
  Item* other = c.gameObject->GetComponent<Item>();
  if (other && !mc->Contains(other)) mc->Arrive(other);
}
