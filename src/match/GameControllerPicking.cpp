// Picking: touches lift, move and release one item at a time.
#include <glm/gtx/norm.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "match/FieldPhysics.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "match/MergeController.h"

// While play runs, each frame first turns touches into TouchDown, TouchMove and TouchUp, then
// releases a hold that lost its finger, and last lets ItemSport move the held item.
void GameController::Update() {
  GameSceneManager* gsm = GameSceneManager::Instance();
  if (!gsm || !gsm->isGoing || gsm->IsLevelOver()) return;
  bool holderDown = false;
  int n = engine::Input::touchCount();
  for (int i = 0; i < n; ++i) {
    const engine::Touch& t = engine::Input::GetTouch(i);
    glm::vec3 pos(t.position, 0.0f);
    // While a finger holds an item, other fingers do not shift the point the item follows.
    if (currFingerId == -1 || t.fingerId == currFingerId) touchPosition = pos;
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
  // The touches are read a second time because the first loop may have changed currFingerId. A
  // finger that ended or was cancelled no longer counts as holding.
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    const engine::Touch& t = engine::Input::GetTouch(i);
    if (t.fingerId == currFingerId && t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
      holderDown = true;
  }
  // A hold whose finger is gone (lost between frames) is released, so picking never locks.
  if (currentItem && currFingerId != -1 && !holderDown) TouchUp(touchPosition, currFingerId);
  if (currentItem) ItemSport();
}

glm::vec3 GameController::HoldPoint(glm::vec3 screen) const {
  return field::ScreenToWorld(glm::vec2(screen)) + screenNormal * ITEM_TO_SCREEN;
}

void GameController::TouchDown(glm::vec3 position, int fingerId) {
  // One finger holds one item; further presses are ignored until TouchUp or DropHoldOf frees the
  // hold.
  if ((currFingerId != -1 && currFingerId != fingerId) || currentItem) return;
  engine::GameObject* hit = field::RaycastFromScreen(glm::vec2(position), itemLayerMask, 2147483648.0f);
  if (!hit) return;
  Item* item = hit->GetComponent<Item>();
  // The collider that was hit may sit on a child of the item's object.
  if (!item) item = hit->GetComponentInParent<Item>();
  if (!item) return;
  MergeController* mc = MergeController::Instacne();
  // An item a merge has already taken (a tip in flight) cannot be picked.
  if (item->itemState == ItemState::MERGEREADY && !(mc && mc->Contains(item))) return;
  if (!IsInList(item)) return;
  currentItem = item;
  if (mc && mc->Contains(item)) engine::Tween::KillTweensOf(item->gameObject());  // stop its slide into the slot
  item->BeginDrag();
  // TouchUp compares the release point with this press point to tell a tap from a drag.
  lastMouse = position;
  lastPosition = item->transform().position();  // a quick tap never throws the item
  currFingerId = fingerId;
}

void GameController::TouchMove(glm::vec3 position, int fingerId) {
  Item* item = currentItem.Get();
  if (!item) return;
  if (currFingerId != -1 && currFingerId != fingerId) return;
  // Stores where the item is, not the finger. ItemSport runs after the touches, so this is the
  // position before the current frame's follow step.
  lastPosition = item->transform().position();
}

void GameController::TouchUp(glm::vec3 position, int fingerId) {
  if (currFingerId != -1 && currFingerId != fingerId) return;
  if (Item* item = currentItem.Get()) {
    glm::vec3 slide(0.0f);
    // The throw is the gap between the hold point under the finger and the item's stored position.
    // A release exactly at lastMouse leaves it zero.
    if (position != lastMouse) slide = HoldPoint(position) - lastPosition;
    item->EndDrag(slide);
    if (MergeController* mc = MergeController::Instacne()) mc->OnItemLeave(item);
    // The state is read after OnItemLeave, so an item that is MERGEREADY by then keeps that state.
    if (item->itemState != ItemState::MERGEREADY) item->itemState = ItemState::IDLE;
  }
  // Runs even when the held item no longer exists, so a dead handle cannot block the next pick.
  currentItem.Reset();
  currFingerId = -1;
}

// A lifted item eases toward the finger while UPING and sticks to it once UPIDLE. In other states
// it is left where it is.
void GameController::ItemSport() {
  Item* item = currentItem.Get();
  if (!item) return;
  glm::vec3 target = HoldPoint(touchPosition);
  engine::Transform& tr = item->transform();
  if (item->itemState == ItemState::UPING) {
    // The cap at 1 stops a long frame from carrying the item past its target.
    float t = std::min(engine::Time::deltaTime() * upSpeed, 1.0f);
    glm::vec3 p = glm::mix(tr.position(), target, t);
    tr.SetPosition(p);
    tr.localScale = glm::mix(tr.localScale, item->uplcoalSacle, t);
    // The distance is squared, so the switch comes at about 0.71 units from the target.
    if (glm::distance2(p, target) < 0.5f) item->itemState = ItemState::UPIDLE;
  } else if (item->itemState == ItemState::UPIDLE) {
    tr.SetPosition(target);
    // Multiplying on the right turns the item about its own y axis, by a fifth of rotationSpeed in
    // degrees per call.
    tr.localRotation = tr.localRotation * glm::angleAxis(glm::radians(rotationSpeed * 0.2f), glm::vec3(0, 1, 0));
  }
}
