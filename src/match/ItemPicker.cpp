/*
 * Turns touches into lifting, moving and releasing a single item, independent of the scene that
 * uses it. ReadTouches passes each touch to TouchDown, TouchMove or TouchUp and then lets
 * ItemSport move the held item. The hold lives in currentItem and currFingerId, which are cleared
 * together. What differs between scenes comes in through the switches in pickRules and the
 * optional callbacks in around. SetUpField has to run before picking, because it sets the layer
 * mask and the view direction.
 */
#include "match/ItemPicker.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "match/FieldPhysics.h"

void ItemPicker::SetUpField() {
  itemLayerMask = engine::Layers::GetMask({"Item"});
  glm::vec3 origin, dir;
  // If no ray can be made, screenNormal keeps its earlier value, and gravity below uses that.
  if (field::ScreenRay({0, 0}, origin, dir)) screenNormal = glm::normalize(dir);
  // Gravity follows the view direction, so items fall away from the camera.
  field::SetGravity(screenNormal * 20.0f);
}

void ItemPicker::ReadTouches() {
  bool holderDown = false;
  int n = engine::Input::touchCount();
  for (int i = 0; i < n; ++i) {
    const engine::Touch& t = engine::Input::GetTouch(i);
    glm::vec3 pos(t.position, 0.0f);
    // Without finger tracking, the last touch read sets the point the item follows.
    if (!pickRules.trackFinger || currFingerId == -1 || t.fingerId == currFingerId) touchPosition = pos;
    if (engine::EventSystem::IsPointerOverGameObject(0)) {
      TouchUp(pos, t.fingerId);
      return;
    }
    switch (t.phase) {
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:  // a cancelled touch ends like a lifted finger
        TouchUp(pos, t.fingerId);
        break;
      case engine::TouchPhase::Moved:
        TouchMove(pos, t.fingerId);
        break;
      case engine::TouchPhase::Began:
        if (!engine::EventSystem::IsPointerOverGameObject(t.fingerId)) TouchDown(pos, t.fingerId);
        break;
      default:
        break;
    }
  }
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    const engine::Touch& t = engine::Input::GetTouch(i);
    if (t.fingerId == currFingerId && t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
      holderDown = true;
  }
  // A hold whose finger is gone (lost between frames) is released, so picking never locks.
  if (currentItem && currFingerId != -1 && !holderDown) TouchUp(touchPosition, currFingerId);
  if (currentItem) ItemSport();
}

glm::vec3 ItemPicker::HoldPoint(glm::vec3 screen) const {
  // Moves the point under the finger along the view direction by ITEM_TO_SCREEN, so a held item
  // keeps a fixed offset from it.
  return field::ScreenToWorld(glm::vec2(screen)) + screenNormal * ITEM_TO_SCREEN;
}

// Returns true only when an item was really lifted. Each refusal comes before the hold is set, so
// a failed press changes nothing.
bool ItemPicker::TouchDown(glm::vec3 position, int fingerId) {
  if (!Holds(fingerId) || currentItem) return false;
  engine::GameObject* hit = field::RaycastFromScreen(glm::vec2(position), itemLayerMask, 2147483648.0f);
  if (!hit) return false;
  Item* item = hit->GetComponent<Item>();
  if (!item) item = hit->GetComponentInParent<Item>();
  if (!item) return false;
  // A callback that is not set counts as "not in the tray", and a missing onField lets the item
  // through.
  bool inTray = around.inTray && around.inTray(item);
  if (pickRules.skipTaken && item->itemState == ItemState::MERGEREADY && !inTray) return false;
  if (around.onField && !around.onField(item)) return false;
  currentItem = item;
  if (inTray) engine::Tween::KillTweensOf(item->gameObject());  // stop its slide into the slot
  item->BeginDrag();
  lastMouse = position;
  lastPosition = item->transform().position();  // a quick tap never throws the item
  // Without tracking, currFingerId is not set here, so the lost-finger check in ReadTouches does
  // not apply.
  if (pickRules.trackFinger) currFingerId = fingerId;
  if (around.lifted) around.lifted(item);
  return true;
}

void ItemPicker::TouchMove(glm::vec3 position, int fingerId) {
  Item* item = currentItem.Get();
  if (!item || !Holds(fingerId)) return;
  lastPosition = item->transform().position();
  // With this rule the release is compared with the last move instead of the press, so a finger
  // lifted where it last moved throws nothing.
  if (pickRules.moveSetsLastMouse) lastMouse = position;
}

void ItemPicker::TouchUp(glm::vec3 position, int fingerId) {
  if (!Holds(fingerId)) return;
  if (Item* item = currentItem.Get()) {
    glm::vec3 slide(0.0f);
    if (position != lastMouse) slide = HoldPoint(position) - lastPosition;
    item->EndDrag(slide);
    // Called before the state is tested, so an item that is MERGEREADY after leaving the tray is
    // not set back to IDLE.
    if (around.leaveTray) around.leaveTray(item);
    if (item->itemState != ItemState::MERGEREADY) item->itemState = ItemState::IDLE;
  }
  currentItem.Reset();
  currFingerId = -1;
}

void ItemPicker::ItemSport() {
  Item* item = currentItem.Get();
  if (!item) return;
  glm::vec3 target = HoldPoint(touchPosition);
  engine::Transform& tr = item->transform();
  if (item->itemState == ItemState::UPING) {
    // Limited to 1 so that a slow frame lands on the target instead of beyond it.
    float t = std::min(engine::Time::deltaTime() * upSpeed, 1.0f);
    glm::vec3 p = glm::mix(tr.position(), target, t);
    tr.SetPosition(p);
    tr.localScale = glm::mix(tr.localScale, item->uplcoalSacle, t);
    // Compares squared distance: 0.5 here means about 0.71 units.
    if (glm::distance2(p, target) < 0.5f) item->itemState = ItemState::UPIDLE;
  } else if (item->itemState == ItemState::UPIDLE) {
    tr.SetPosition(target);
    tr.localRotation = tr.localRotation * glm::angleAxis(glm::radians(rotationSpeed * 0.2f), glm::vec3(0, 1, 0));
  }
}

// Lets go without EndDrag, so the item gets no impulse and stays kinematic; the caller takes over
// its motion. Does nothing if another item is held.
void ItemPicker::DropHoldOf(Item* item) {
  if (!item || currentItem.Get() != item) return;
  currentItem.Reset();
  currFingerId = -1;
}
