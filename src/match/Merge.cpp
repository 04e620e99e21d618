/*
 * Carries a taken pair through its last moments: the second item slides into its slot, both glide
 * to x 0, the door and score steps run, then the first item swells and sinks before both are
 * destroyed. PrepareMerge and AutoMerge::PutInAll are two ways in, and both end in
 * Merge::FinishMerge, which works on whatever couples holds at that time. The callbacks run after
 * the tweens, so they keep handles and look the objects up again.
 */
#include "match/Merge.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "frame/ResourceManager.h"
#include "match/DisplayAngle.h"
#include "match/FieldPhysics.h"
#include "match/MergeController.h"

PAIRFALL_COMPONENT(Merge)
PAIRFALL_COMPONENT(AutoMerge)

using engine::Ease;
using engine::Tween;

void HoldForMerge(Item* item) {
  field::SetKinematic(item->gameObject(), true);
  item->itemState = ItemState::MERGEREADY;
  // The restore routine is stopped before the resting scale is written; left running, it could
  // change the scale again.
  item->StopScaleRestore();
  item->transform().localScale = item->localSacle;
}

// With one item of id 4 in the tray, another item of id 4 is accepted, while an item of id 7 or
// the same item again is not.
bool TrayAccepts(const std::vector<engine::Handle<Item>>& tray, const Item* item) {
  if (!item) return false;
  for (auto& h : tray)
    if (h.Get() == item) return false;
  if (tray.empty()) return true;
  // A lone handle to a destroyed item still fills the slot, so such a tray refuses everything
  // until the list is cleared.
  return tray.size() == 1 && tray[0] && tray[0]->id == item->id;
}

void Merge::PrepareMerge(glm::vec3 pos, float rotationSpeed, MergeSteps steps) {
  if (couples.size() < 2 || !couples[1]) {
    FinishMerge(std::move(steps));
    return;
  }
  Item* second = couples[1].Get();
  Tween::Move(second->transform(), pos, 0.2f).SetEase(Ease::Linear);
  engine::Handle<Merge> self(this);
  // rotationSpeed is the length of the turn in seconds, so a larger value turns more slowly. The
  // finish hangs on this turn, not on the slide above.
  Tween::LocalRotate(second->transform(), DisplayAngleOf(second->index), rotationSpeed).OnComplete([self, steps] {
    if (Merge* m = self.Get()) m->FinishMerge(steps);
  });
}

void Merge::FinishMerge(MergeSteps steps) {
  engine::Handle<Merge> self(this);
  auto end = [self, onEnd = steps.end] {
    Merge* m = self.Get();
    if (!m) return;
    for (auto& h : m->couples)
      if (Item* it = h.Get()) engine::Destroy(it->gameObject());
    // The object is pooled, so its list is emptied before it goes back; otherwise the next pair
    // would find old handles here.
    m->couples.clear();
    if (onEnd) onEnd();
    if (auto* rm = VERodo::ResourceManager::Instance()) rm->ReturnObjectToPool(m->gameObject());
  };
  Item* first = couples.size() > 0 ? couples[0].Get() : nullptr;
  Item* second = couples.size() > 1 ? couples[1].Get() : nullptr;
  if (!first) {
    // Nothing left to animate: score what was taken so the level can still end.
    if (steps.score) steps.score();
    end();
    return;
  }
  // This glide has no callback of its own: the first item's glide takes the same 0.3 s and drives
  // the steps that follow.
  if (second) Tween::MoveX(second->transform(), 0.0f, 0.3f);
  engine::Handle<Item> firstH(first), secondH(second);
  Tween::MoveX(first->transform(), 0.0f, 0.3f).OnComplete([firstH, secondH, end, door = steps.door, score = steps.score] {
    if (door) door();
    if (score) score();
    // From here the first item alone stands for the pair; the second stays hidden until end
    // destroys both.
    if (Item* s = secondH.Get()) s->gameObject()->SetActive(false);
    Item* f = firstH.Get();
    if (!f) {
      end();
      return;
    }
    engine::Sequence::Create()
        .Append(Tween::Scale(f->transform(), f->transform().localScale * 1.2f, 0.2f))
        .Append(Tween::MoveY(f->transform(), -0.25f, 0.3f).SetRelative().SetEase(Ease::InExpo))
        .OnComplete(end);
  });
}

void AutoMerge::PutInAll(bool isAll, MergeSteps steps) {
  auto* mc = MergeController::Instacne();
  for (auto& h : couples) {
    if (Item* it = h.Get()) {
      HoldForMerge(it);
      field::SetCollidersEnabled(it->gameObject(), false);
    }
  }
  float rot = mc ? mc->rotationSpeed : 0.1f;
  glm::vec3 left = mc ? mc->LeftPos() : glm::vec3(0);
  glm::vec3 right = mc ? mc->RightPos() : glm::vec3(0);
  // With isAll false the first item is not flown in, and just the second makes the trip.
  if (isAll && couples.size() > 0 && couples[0]) {
    Item* a = couples[0].Get();
    engine::Handle<Item> ah(a);
    Tween::MoveY(a->transform(), 3.0f, 0.5f).SetRelative().OnComplete([ah, left, rot] {
      Item* it = ah.Get();
      if (!it) return;
      Tween::Move(it->transform(), left, 0.2f).SetEase(Ease::Linear);
      Tween::LocalRotate(it->transform(), DisplayAngleOf(it->index), rot);
    });
  }
  engine::Handle<AutoMerge> self(this);
  auto finish = [self, steps] {
    AutoMerge* am = self.Get();
    if (!am) return;
    // The pair is handed to the Merge component on the same object, so the pooled object must
    // carry both components.
    Merge* m = am->gameObject()->GetComponent<Merge>();
    if (!m) return;
    m->couples = am->couples;
    am->couples.clear();
    m->FinishMerge(steps);
  };
  Item* b = couples.size() > 1 ? couples[1].Get() : nullptr;
  if (!b) {
    finish();
    return;
  }
  engine::Handle<Item> bh(b);
  Tween::MoveY(b->transform(), 3.0f, 0.5f).SetRelative().OnComplete([bh, right, rot, finish] {
    Item* it = bh.Get();
    // If the second item dies while rising, the finish still runs, so the score step is not lost.
    if (!it) {
      finish();
      return;
    }
    Tween::Move(it->transform(), right, 0.2f).SetEase(Ease::Linear);
    Tween::LocalRotate(it->transform(), DisplayAngleOf(it->index), rot).OnComplete(finish);
  });
}
