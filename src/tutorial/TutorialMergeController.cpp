/*
 * Runs the tray from landing to score. Arrive sorts out a landing: an accepted item goes to PutIn,
 * the rest to PutOut. The second item's turn ends in GoMerge, which empties the tray and hands the
 * pair to a pooled TutorialMerge. That object passes the pair to the Merge animation along with
 * callbacks that open the door and score. If either part of the merge object is missing, the pair
 * is destroyed and scored without animation, so the level can still be won.
 */
#include "tutorial/TutorialMergeController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "frame/ResourceManager.h"
#include "match/FieldPhysics.h"
#include "match/TrayDoor.h"
#include "services/AudioManager.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialSceneManager.h"

using VERodo::AudioManager;
using VERodo::VibrateLevel;
using engine::Tween;

PAIRFALL_COMPONENT(TutorialMergeController)
PAIRFALL_COMPONENT(TutorialMerge)

namespace {
MergeSteps TutorialSteps() {
  // Each callback looks up its controller when it runs, because the animation may reach that step
  // after the scene's objects are gone.
  return MergeSteps{[] {
                      if (TutorialMergeController* mc = TutorialMergeController::Instance()) mc->OpenDoor();
                    },
                    [] {
                      if (TutorialSceneManager* m = TutorialSceneManager::Instance()) m->Calculate();
                    },
                    nullptr};
}
}  // namespace

void TutorialMergeController::VisitFields(engine::FieldVisitor& v) {
  v.Field("leftRoot", leftRoot);
  v.Field("rightRoot", rightRoot);
  v.Field("door", door);
  v.Field("rotationSpeed", rotationSpeed);
}

void TutorialMergeController::Awake() { instance_ = this; }

void TutorialMergeController::OnDestroy() {
  if (instance_.Id() == Id()) instance_.Reset();
}

glm::vec3 TutorialMergeController::LeftPos() const {
  // A missing slot object falls back to the tray's own position, so items still gather on the
  // tray.
  return leftRoot ? leftRoot.Get()->transform().position() : transform().position();
}
glm::vec3 TutorialMergeController::RightPos() const {
  return rightRoot ? rightRoot.Get()->transform().position() : transform().position();
}

bool TutorialMergeController::Contains(const Item* item) const {
  return item && std::any_of(itemList.begin(), itemList.end(), [&](const auto& h) { return h.Get() == item; });
}

// Returns a copy without dead handles, so a caller may change itemList while it loops over the
// result.
std::vector<Item*> TutorialMergeController::Items() const {
  std::vector<Item*> out;
  for (auto& h : itemList)
    if (Item* it = h.Get()) out.push_back(it);
  return out;
}

void TutorialMergeController::OnCollisionEnter(const engine::Collision& c) {
  engine::GameObject* other = field::CollisionOther(c, gameObject());
  Arrive(other ? other->GetComponent<Item>() : nullptr);
}

void TutorialMergeController::Arrive(Item* item) {
  if (!item) return;
  // The held item brushing the tray is not a drop.
  if (TutorialController* tc = TutorialController::Instance(); tc && tc->currentItem.Get() == item) return;
  // Repeated contacts of an item already in the tray end here; otherwise it would be tested
  // against its own tray and could be bounced out.
  if (Contains(item)) return;
  if (TrayAccepts(itemList, item)) PutIn(item);
  else PutOut(item);
}

void TutorialMergeController::PutIn(Item* item) {
  if (!item || Contains(item)) return;
  itemList.push_back(item);
  HoldForMerge(item);
  // The size already counts the new item, so 1 means the tray was empty: the item goes left and
  // waits for its partner.
  if (itemList.size() == 1) {
    Tween::Move(item->transform(), LeftPos(), 0.2f).SetEase(engine::Ease::Linear);
    Tween::LocalRotate(item->transform(), kTrayAngle, rotationSpeed);
    return;
  }
  // Both items lose their colliders, so neither can be hit again while the pair is on its way to
  // merging.
  for (Item* it : Items()) field::SetCollidersEnabled(it->gameObject(), false);
  Tween::Move(item->transform(), RightPos(), 0.2f).SetEase(engine::Ease::Linear);
  engine::Handle<TutorialMergeController> self(this);
  // The end of the turn starts the merge, not the end of the move. The handle covers a tray
  // destroyed meanwhile, and the size is checked again because OnItemLeave can have shrunk the
  // list.
  Tween::LocalRotate(item->transform(), kTrayAngle, rotationSpeed).OnComplete([self] {
    if (TutorialMergeController* mc = self.Get(); mc && mc->itemList.size() > 1) mc->GoMerge();
  });
}

void TutorialMergeController::PutOut(Item* item) {
  // Always a rejection here: the tray's item shakes, the drop is flicked back.
  if (Item* first = itemList.empty() ? nullptr : itemList[0].Get()) {
    engine::Handle<Item> fh(first);
    // The shake's end writes the resting scale back, so repeated rejections cannot leave the item
    // slightly off its size.
    Tween::ShakeScale(first->transform(), 0.1f, 0.5f, 10, 90, true).OnComplete([fh] {
      if (Item* f = fh.Get()) f->transform().localScale = f->localSacle;
    });
  }
  item->Flick();
  AudioManager::TryPlayTone("error");
  AudioManager::TryVibrate(VibrateLevel::Light);
  engine::log::Info("TUTORIAL: item {} bounced off the tray", item->id);
}

void TutorialMergeController::OnItemLeave(Item* item) {
  if (!Contains(item)) return;
  // Gives the item back to physics, since one lying in the tray is held still. Items that are not
  // in the tray were turned away above.
  field::SetKinematic(item->gameObject(), false);
  itemList.erase(std::remove_if(itemList.begin(), itemList.end(), [&](const auto& h) { return h.Get() == item; }),
                 itemList.end());
  item->itemState = ItemState::IDLE;
}

void TutorialMergeController::GoMerge() {
  TutorialController* tc = TutorialController::Instance();
  std::vector<engine::Handle<Item>> couples;
  for (Item* it : Items()) {
    if (tc) {
      // The finger's hold is dropped before the item leaves the field list, so no touch goes on
      // dragging an item that is merging.
      tc->DropHoldOf(it);
      tc->RemoveItem(it);
    }
    couples.push_back(it);
  }
  // Emptied before the animation starts, so the tray can take the next item while this pair is
  // still merging.
  itemList.clear();
  auto* rm = VERodo::ResourceManager::Instance();
  engine::GameObject* obj = rm ? rm->GetObjectFromPool(mergePool) : nullptr;
  TutorialMerge* merge = obj ? obj->GetComponent<TutorialMerge>() : nullptr;
  if (!merge) {
    engine::log::Error("TUTORIAL: merge object \"{}\" missing; the pair scores without its animation", mergePool);
    // A pooled object without the TutorialMerge part goes back to the pool instead of staying in
    // the scene.
    if (obj && rm) rm->ReturnObjectToPool(obj);
    OpenDoor();
    for (auto& h : couples)
      if (Item* it = h.Get()) engine::Destroy(it->gameObject());
    // Scoring still has to happen here: the target falls only through Calculate, and without it
    // the level could not end.
    if (TutorialSceneManager* m = TutorialSceneManager::Instance()) m->Calculate();
    return;
  }
  // The pair must be set before Play, which reads it at once.
  merge->couples = couples;
  merge->Play();
}

void TutorialMergeController::OpenDoor() {
  if (engine::GameObject* d = door.Get()) PlayTrayDoor(d);
}

void TutorialMerge::Play() {
  Merge* m = gameObject()->GetComponent<Merge>();
  if (!m) {
    // Without the match's animation part the pair still scores and leaves.
    engine::log::Error("TUTORIAL: the merge object has no Merge animation; the pair scores at once");
    // Runs the same door and score callbacks that the animation would get, then destroys the items
    // and returns this object to the pool itself.
    MergeSteps s = TutorialSteps();
    s.door();
    s.score();
    for (auto& h : couples)
      if (Item* it = h.Get()) engine::Destroy(it->gameObject());
    couples.clear();
    if (auto* rm = VERodo::ResourceManager::Instance()) rm->ReturnObjectToPool(gameObject());
    return;
  }
  m->couples = couples;
  // The object is reused, so it must not keep handles to a pair it has already handed on.
  couples.clear();
  m->FinishMerge(TutorialSteps());
}
