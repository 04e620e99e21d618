/*
 * Runs the two-slot tray. A colliding item reaches Arrive, which sends it to PutIn if the tray
 * accepts it and to PutOut if it is a stranger. PutIn parks a first item in the left slot; a
 * second one starts GoMerge, which takes the pair off the field's list, empties the tray and
 * passes the pair with its pending score to a pooled Merge. itemList holds handles, so a destroyed
 * item remains as a dead entry until the list is cleared, and Items() skips it.
 */
#include "match/MergeController.h"

#include <algorithm>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "frame/ResourceManager.h"
#include "match/DisplayAngle.h"
#include "match/FieldPhysics.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "match/Merge.h"
#include "match/TrayDoor.h"
#include "services/AudioManager.h"
using VERodo::AudioManager;
using VERodo::VibrateLevel;

PAIRFALL_COMPONENT(MergeController)

using engine::Tween;

void MergeController::VisitFields(engine::FieldVisitor& v) {
  v.Field("leftRoot", leftRoot);
  v.Field("rightRoot", rightRoot);
  v.Field("startPoint", startPoint);
  v.Field("endPoint", endPoint);
  v.Field("rotationSpeed", rotationSpeed);
  v.Field("door", door);
}

void MergeController::Awake() {
  instance_ = this;
  itemLayerMask = engine::Layers::GetMask({"Item"});
}

void MergeController::OnDestroy() {
  // The id check keeps an old tray that is destroyed late from unregistering a newer one.
  if (instance_.Id() == Id()) instance_.Reset();
}

// Without a slot object the tray's own position stands in, as in RightPos and IsOnMerge.
glm::vec3 MergeController::LeftPos() const {
  return leftRoot ? leftRoot.Get()->transform().position() : transform().position();
}
glm::vec3 MergeController::RightPos() const {
  return rightRoot ? rightRoot.Get()->transform().position() : transform().position();
}

bool MergeController::Contains(const Item* item) const {
  // Null is ruled out first, because a dead handle also yields null and would count as a match.
  return item && std::any_of(itemList.begin(), itemList.end(), [&](const auto& h) { return h.Get() == item; });
}

std::vector<Item*> MergeController::Items() const {
  std::vector<Item*> out;
  for (auto& h : itemList)
    if (Item* it = h.Get()) out.push_back(it);
  return out;
}

bool MergeController::Accepts(const Item* item) const { return TrayAccepts(itemList, item); }

// The score is held through a shared pointer, so copying the steps copies the pointer and the
// copies share one score, which is moved out when the score step runs.
MergeSteps MergeController::SceneSteps(PendingScore score) {
  // The steps are copied into the animation's callbacks; the score is spent by the one that runs.
  auto pending = std::make_shared<PendingScore>(std::move(score));
  return MergeSteps{[] {
                      if (MergeController* mc = Instacne()) mc->OpenDoor();
                    },
                    [pending] {
                      if (GameSceneManager* gsm = GameSceneManager::Instance()) gsm->Calculate(std::move(*pending));
                    },
                    nullptr};
}

// Takes an item that is on the field's list and not yet in the tray. It does not compare ids
// itself: callers ask Accepts first, or clear the tray as PutOut does.
void MergeController::PutIn(Item* item) {
  GameController* gc = GameController::Instance();
  if (!item || !gc || !gc->IsInList(item)) return;
  if (Contains(item)) return;
  itemList.push_back(item);
  HoldForMerge(item);
  if (itemList.size() >= 2) {
    // Both items lose their colliders before the merge moves them, so they cannot push the heap or
    // set off more collisions on the way.
    for (Item* it : Items()) field::SetCollidersEnabled(it->gameObject(), false);
    GoMerge();
    return;
  }
  Tween::Move(item->transform(), LeftPos(), 0.2f).SetEase(engine::Ease::Linear);
  Tween::LocalRotate(item->transform(), DisplayAngleOf(item->index), rotationSpeed);
}

void MergeController::OnCollisionEnter(const engine::Collision& c) {
  GameSceneManager* gsm = GameSceneManager::Instance();
  if (!gsm || !gsm->isGoing) return;
  engine::GameObject* other = field::CollisionOther(c, gameObject());
  Arrive(other ? other->GetComponent<Item>() : nullptr);
}

// An item that is already in the tray fits neither branch at the end, so repeated contacts with it
// change nothing.
void MergeController::Arrive(Item* item) {
  GameSceneManager* gsm = GameSceneManager::Instance();
  if (!item || !gsm || !gsm->isGoing) return;
  // The held item brushing the tray is not a drop.
  if (GameController* gc = GameController::Instance(); gc && gc->currentItem.Get() == item) return;
  if (Accepts(item)) PutIn(item);
  else if (!Contains(item)) PutOut(item);
}

// Handles an item the tray did not accept. If something lies on the tray and its first item is
// still on the field, this is a mismatch: with id 3 in the tray and id 5 arriving, the first item
// shakes and the newcomer is flicked away. Otherwise the list is out of date, so it is cleared and
// the newcomer becomes the first item.
void MergeController::PutOut(Item* item) {
  bool onMerge = IsOnMerge();
  engine::log::Debug("{}", itemList.size());
  engine::log::Debug("有没有物体？：{}", onMerge ? "True" : "False");
  GameController* gc = GameController::Instance();
  Item* first = itemList.empty() ? nullptr : itemList[0].Get();
  if (onMerge && first && gc && gc->IsInList(first)) {
    engine::Handle<Item> fh(first);
    Tween::ShakeScale(first->transform(), 0.1f, 0.5f, 10, 90, true).OnComplete([fh] {
      // The resting scale is written back after the shake, so no remainder of it stays on the
      // item.
      if (Item* f = fh.Get()) f->transform().localScale = f->localSacle;
    });
    engine::log::Info("MATCH: mismatch: pair {} does not go with pair {} on the tray", item->id, first->id);
    item->Flick();
    ++rejected;
    AudioManager::TryPlayTone("error");
    AudioManager::TryVibrate(VibrateLevel::Light);
    return;
  }
  // A stale tray is cleared. An item it still names that lies on the field (say, one still
  // sliding into the slot) is let go: left kinematic and taken, no finger could lift it again.
  for (Item* it : Items())
    if (it != item && gc && gc->IsInList(it) && it->itemState == ItemState::MERGEREADY) {
      // The slide is stopped before physics takes over again, or the tween would go on pulling the
      // item to the slot.
      Tween::KillTweensOf(it->gameObject());
      field::SetKinematic(it->gameObject(), false);
      it->itemState = ItemState::IDLE;
    }
  itemList.clear();
  engine::log::Debug("清理过");
  PutIn(item);
}

// True when anything on the Item layer touches a capsule of radius 0.55 between the two points,
// whether or not itemList names it.
bool MergeController::IsOnMerge() const {
  glm::vec3 a = startPoint ? startPoint.Get()->transform().position() : transform().position();
  glm::vec3 b = endPoint ? endPoint.Get()->transform().position() : transform().position();
  return field::OverlapCapsuleAny(a, b, 0.55f, itemLayerMask);
}

void MergeController::OnItemLeave(Item* item) {
  if (!Contains(item)) return;
  field::SetKinematic(item->gameObject(), false);
  itemList.erase(std::remove_if(itemList.begin(), itemList.end(), [&](const auto& h) { return h.Get() == item; }),
                 itemList.end());
  // Back to IDLE, since an item left in MERGEREADY outside the tray could not be lifted under the
  // default pick rules.
  item->itemState = ItemState::IDLE;
}

void MergeController::GoMerge() {
  GameSceneManager* gsm = GameSceneManager::Instance();
  GameController* gc = GameController::Instance();
  if (!gc) return;
  // When play has stopped and two items are left on the field's list, the pair stays in the tray,
  // unmerged and unscored.
  if (gsm && !gsm->isGoing && gc->itemList.size() == 2) return;
  auto* rm = VERodo::ResourceManager::Instance();
  engine::GameObject* obj = rm->GetObjectFromPool(kMergePool);
  Merge* merge = obj ? obj->GetComponent<Merge>() : nullptr;
  if (!merge) {
    engine::log::Error("MATCH: merge object \"{}\" missing; the pair scores without its animation", kMergePool);
  }
  std::vector<engine::Handle<Item>> couples;
  // Items() returns a separate vector, so removing items from the field's list cannot disturb this
  // loop.
  for (Item* it : Items()) {
    gc->DropHoldOf(it);
    couples.push_back(it);
    gc->RemoveItem(it);
  }
  // Emptied before the animation starts, so the tray can take the next item while this pair is
  // still moving.
  itemList.clear();
  // The pending score is opened when the pair is taken, but spent later, when the two items meet.
  PendingScore pending = gsm ? gsm->BeginPendingScore() : PendingScore{};
  if (!merge) {
    for (auto& h : couples)
      if (Item* it = h.Get()) engine::Destroy(it->gameObject());
    if (gsm) gsm->Calculate(std::move(pending));
    return;
  }
  // PrepareMerge reads couples at once, so the list has to be set first.
  merge->couples = couples;
  merge->PrepareMerge(RightPos(), rotationSpeed, SceneSteps(std::move(pending)));
}

void MergeController::OpenDoor() {
  if (engine::GameObject* d = door.Get()) PlayTrayDoor(d);
}
