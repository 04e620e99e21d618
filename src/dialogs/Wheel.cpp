/*
 * Builds a prize wheel from a template cell, deals prizes onto the cells and turns the wheel so
 * that a chosen prize stops under the pointer. CreatWheelItemByCellCount makes the cells, Init
 * collects and fills them, and StartRoll then animates to a prize picked by the caller, so the
 * spin itself decides nothing. With isRan set, ranList maps cells to prizes, and both StartRoll
 * and GetWheelControllerItemByPrizeID translate through it. WheelDemo runs these steps in that
 * order and then spins over and over with a pause between rolls.
 */
#include "dialogs/Wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "services/AudioManager.h"
#include "services/Utility.h"

PAIRFALL_COMPONENT(WheelControllerItem)
PAIRFALL_COMPONENT(WheelPrizeCell)
PAIRFALL_COMPONENT(WheelController)
PAIRFALL_COMPONENT(WheelDemo)

void WheelControllerItem::Init(const std::string& icon, int num) {
  engine::log::Debug("WHEEL: cell {} shows {} x{}", gameObject()->name(), icon, num);
}

// There is nothing to play, so the callback runs at once; a caller waiting for the effect to end
// would otherwise hang. WheelPrizeCell calls it after its half-second punch instead.
void WheelControllerItem::PlayParticle(std::function<void()> finishCallBack) {
  engine::log::Debug("WHEEL: cell {} has no effect", gameObject()->name());
  if (finishCallBack) finishCallBack();
}

void WheelPrizeCell::VisitFields(engine::FieldVisitor& v) {
  v.Field("icon", icon);
  v.Field("numTxt", numTxt);
}

// Keeps the values as well as showing them, since WheelDemo reads shownNum for its result text. An
// empty icon name and a count of 0, which the wheel passes when a list is left out, give a hidden
// image and an empty text.
void WheelPrizeCell::Init(const std::string& sprite, int num) {
  shownIcon = sprite;
  shownNum = num;
  if (engine::Image* i = icon.Get()) {
    i->sprite = sprite;
    i->SetEnabled(!sprite.empty());
  }
  if (engine::Text* t = numTxt.Get()) t->SetText(num > 0 ? "x" + std::to_string(num) : "");
}

void WheelPrizeCell::PlayParticle(std::function<void()> finishCallBack) {
  engine::Tween::PunchScale(transform(), glm::vec3(0.25f), 0.5f, 6, 1).OnComplete(std::move(finishCallBack));
}

void WheelController::VisitFields(engine::FieldVisitor& v) {
  v.Field("cellCount", cellCount);
  v.Field("isClockwise", isClockwise);
  v.Field("isReward", isReward);
  v.Field("isRan", isRan);
  v.Field("speedUpTime", speedUpTime);
  v.Field("speedDownTime", speedDownTime);
  v.Field("wheelPointerNode", wheelPointerNode);
  v.Field("wheelPointerDown", wheelPointerDown);
  v.Field("wheelPointerStartAngle", wheelPointerStartAngle);
  v.Field("wheelPointerAngle", wheelPointerAngle);
  v.Field("rollCount", rollCount);
  v.Field("cellItemObj", cellItemObj);
  v.Field("prizeTypeSprites", prizeTypeSprites);
}

// The sequences turn transforms that are about to go away, so they must not run on.
void WheelController::OnDestroy() {
  roll_.Kill();
  pointer_.Kill();
}

// Rebuilds the cells from the template. This alone does not make the wheel ready: Init has to run
// afterwards to fill wheelArray, and StartRoll refuses until it has.
bool WheelController::CreatWheelItemByCellCount() {
  engine::GameObject* templ = cellItemObj.Get();
  if (!templ) return false;
  if (cellCount < 1) {
    engine::log::Error("WHEEL: cellCount {} is below 1; no cells made", cellCount);
    return false;
  }
  engine::GameObject* self = gameObject();
  // Backwards, because immediate destruction shortens the child list and would make a forward loop
  // skip children. The template may be one of them and must survive for the copies below.
  for (int i = self->ChildCount() - 1; i >= 0; --i) {
    engine::GameObject* c = self->GetChild(i);
    if (c != templ) engine::DestroyImmediate(c);
  }
  // The pointers in it belonged to the cells just destroyed.
  wheelArray.clear();
  for (int i = 0; i < cellCount; ++i) {
    engine::GameObject* cell = engine::Instantiate(templ, self);
    cell->SetName("cell" + std::to_string(i));
    cell->SetActive(true);
    engine::Transform& t = cell->transform();
    t.localPosition = glm::vec3(0);
    t.localScale = glm::vec3(1);
    // Multiplied before dividing, so rounding to whole degrees does not add up from cell to cell.
    // With 8 cells, cell 3 sits at -1080 / 8 = -135 degrees.
    t.SetLocalEulerAngles({0, 0, float(i * -360 / cellCount)});
  }
  return true;
}

// Checks its input before it touches a cell, and leaves wheelArray empty on failure, which is what
// makes StartRoll refuse. Either list may be left out; a list longer than cellCount is accepted,
// though the types beyond it must still have a sprite.
bool WheelController::Init(std::optional<std::vector<int>> prizeType, std::optional<std::vector<int>> nums) {
  wheelArray.clear();  // a wheel that fails to set up does not roll
  if (cellCount < 1) {
    engine::log::Error("WHEEL: cellCount {} is below 1; the wheel is not set up", cellCount);
    return false;
  }
  if ((prizeType && int(prizeType->size()) < cellCount) || (nums && int(nums->size()) < cellCount)) {
    engine::log::Error("WHEEL: prize lists shorter than the {} cells; the wheel is not set up", cellCount);
    return false;
  }
  if (prizeType)
    for (int k : *prizeType)
      if (k < 0 || k >= int(prizeTypeSprites.size())) {
        engine::log::Error("WHEEL: prize type {} has no sprite ({} sprites); the wheel is not set up", k,
                           prizeTypeSprites.size());
        return false;
      }
  wheelArray.clear();
  engine::GameObject* self = gameObject();
  for (int i = 0; i < self->ChildCount(); ++i) {
    engine::GameObject* c = self->GetChild(i);
    // The template is not a cell, and children waiting to be destroyed would spoil the count.
    // Child order gives the cell index, so it must match the order in which the angles were set.
    if (c == cellItemObj.Get() || c->IsDestroyPending()) continue;
    if (auto* item = c->GetComponent<WheelControllerItem>()) wheelArray.push_back(item);
  }
  if (int(wheelArray.size()) != cellCount) {
    engine::log::Error("WHEEL: {} cells for a cellCount of {}; the wheel is not set up", wheelArray.size(), cellCount);
    wheelArray.clear();
    return false;
  }
  // ranList[i] is the prize lying in cell i. With {2, 0, 1}, cell 0 shows prize 2, and a roll to
  // prize 0 goes to cell 1.
  ranList.clear();
  if (isRan) {
    for (int i = 0; i < cellCount; ++i) ranList.push_back(i);
    Utility::ShuffleList(ranList);
  }
  for (int i = 0; i < cellCount; ++i) {
    int j = isRan ? ranList[size_t(i)] : i;
    std::string icon = prizeType ? prizeTypeSprites[size_t((*prizeType)[size_t(j)])] : std::string();
    int num = nums ? (*nums)[size_t(j)] : 0;
    wheelArray[size_t(i)]->Init(icon, num);
  }
  pointPriceID = engine::Random::Range(0, cellCount);
  // Turns the wheel against the chosen cell's own angle so that the two cancel out. With 8 cells
  // and cell 3, the wheel's +135 meets the cell's -135. The step is in whole degrees, so cell
  // counts that divide 360 come out exact.
  transform().SetLocalEulerAngles({0, 0, float((360 / cellCount) * pointPriceID)});
  return true;
}

// Takes a prize index, not a cell index, and starts the animation. On false nothing moves and
// rollOver is never called, so the caller must not wait for it.
bool WheelController::StartRoll(int prizeID, std::function<void()> rollOver) {
  if (rolling_) {
    engine::log::Warn("WHEEL: a roll is already running; prize {} not rolled", prizeID);
    return false;
  }
  if (cellCount < 1 || int(wheelArray.size()) != cellCount) {
    engine::log::Error("WHEEL: the wheel is not set up; no roll");
    return false;
  }
  if (isRan) {
    auto it = std::find(ranList.begin(), ranList.end(), prizeID);
    if (it == ranList.end()) {
      engine::log::Error("WHEEL: no cell holds prize {}; no roll", prizeID);
      return false;
    }
    // From here on prizeID is the cell index, also in the callback below.
    prizeID = int(it - ranList.begin());
  } else if (prizeID < 0 || prizeID >= cellCount) {
    engine::log::Error("WHEEL: no cell holds prize {}; no roll", prizeID);
    return false;
  }
  // The difference is in cells, and rollCount full turns on top keep the sum positive, so the
  // direction holds even for a negative difference. Clockwise with 8 cells, 4 turns, from cell 3
  // to cell 5: (-2 + 32) * -45 = -1350. The wheel goes from 135 to -1215, which equals 225, the
  // angle for cell 5.
  int diff = isClockwise ? pointPriceID - prizeID : prizeID - pointPriceID;
  int A = (diff + rollCount * cellCount) * ((isClockwise ? -360 : 360) / cellCount);
  // Up to half a cell, so that the wheel seems to stop off centre. With 8 cells the bounds are -22
  // and 22.
  int a = isReward ? engine::Random::Range(-180 / cellCount, 180 / cellCount) : 0;
  lastAngle_ = A;
  lastOffset_ = a;
  rolling_ = true;
  engine::Transform& t = transform();
  engine::Handle<WheelController> self(this);
  roll_ = engine::Sequence::Create();
  // The three turns add up to exactly A: 15 percent, then 85 percent less the offset, then the
  // offset itself to settle on the cell's centre.
  roll_.Append(engine::Tween::LocalRotateBy(t, {0, 0, A * 0.15f}, speedUpTime).SetEase(engine::Ease::InBack))
      .Append(engine::Tween::LocalRotateBy(t, {0, 0, A * 0.85f - float(a)}, speedDownTime).SetEase(engine::Ease::OutCubic))
      .Append(engine::Tween::LocalRotateBy(t, {0, 0, float(a)}, 0.5f))
      .AppendCallback([self, prizeID, rollOver] {
        WheelController* w = self.Get();
        if (!w) return;
        // Always: the next roll starts from the cell that is under the pointer now.
        w->pointPriceID = prizeID;
        // Cleared before rollOver, so the callback may start the next roll straight away.
        w->rolling_ = false;
        if (rollOver) rollOver();
      })
      .SetTarget(gameObject());
  // Moves the pointer alongside; the roll's end does not depend on it. The check for rollCount
  // also guards the division below. With 1 s up, 3 s down and 4 turns, each knock lasts 1 s, after
  // an opening punch of 1 s.
  if (engine::GameObject* ptr = wheelPointerNode.Get(); ptr && rollCount > 0) {
    float d = wheelPointerDown ? 1.0f : -1.0f;
    float step = (speedUpTime + speedDownTime) / float(rollCount);
    pointer_ = engine::Sequence::Create();
    pointer_.Append(engine::Tween::PunchRotation(ptr->transform(), {0, 0, -d * wheelPointerStartAngle}, 1.0f, 10, 1));
    for (int i = 0; i < rollCount; ++i)
      pointer_.Append(engine::Tween::PunchRotation(ptr->transform(), {0, 0, wheelPointerAngle * d}, step, 0, 1)
                          .OnComplete([self] {
                            if (WheelController* w = self.Get()) ++w->ticks_;
                            VERodo::AudioManager::TryPlayTone("wheel_ding");
                          }));
    pointer_.SetEase(engine::Ease::OutCubic).SetTarget(ptr);
  }
  engine::log::Info("WHEEL: roll to cell {} by {} degrees (offset {})", prizeID, A, a);
  return true;
}

// Takes the same prize index as StartRoll. Gives nullptr for an unknown prize or a wheel that is
// not set up.
WheelControllerItem* WheelController::GetWheelControllerItemByPrizeID(int prizeID) {
  int i = prizeID;
  if (isRan) {
    auto it = std::find(ranList.begin(), ranList.end(), prizeID);
    if (it == ranList.end()) return nullptr;
    i = int(it - ranList.begin());
  }
  if (i < 0 || i >= int(wheelArray.size())) return nullptr;
  return wheelArray[size_t(i)];
}

// ---- the template's own spin

void WheelDemo::VisitFields(engine::FieldVisitor& v) {
  v.Field("wheel", wheel);
  v.Field("resultTxt", resultTxt);
  v.Field("pause", pause);
}

void WheelDemo::Start() {
  WheelController* w = wheel.Get();
  if (!w) return;
  // The result can be ignored: without a template, Init can still use cells already under the
  // wheel, and it checks their number itself.
  w->CreatWheelItemByCellCount();
  std::vector<int> types, nums;
  // At least 1, to keep the remainders below from dividing by 0. With no sprites, type 0 has none
  // either and Init turns the wheel down.
  int kinds = std::max(1, int(w->prizeTypeSprites.size()));
  for (int i = 0; i < w->cellCount; ++i) {
    types.push_back(i % kinds);
    // The second factor grows with each pass through the kinds. With 3 kinds, cells 0 and 3 get 50
    // and 100, while cells 1 and 4 get 1 and 2.
    nums.push_back(i % kinds == 0 ? 50 * (1 + i / kinds) : 1 + i / kinds);  // coins come in fifties
  }
  nums_ = nums;
  if (!w->Init(types, nums)) return;
  Spin();
}

// Picks the prize first and rolls to it; the end of the roll schedules the next Spin after the
// pause. If StartRoll refuses, its callback does not run and the chain ends.
void WheelDemo::Spin() {
  WheelController* w = wheel.Get();
  if (!w || w->cellCount < 1) return;
  int prize = engine::Random::Range(0, w->cellCount);
  if (engine::Text* t = resultTxt.Get()) t->SetText("");
  engine::Handle<WheelDemo> self(this);
  w->StartRoll(prize, [self, prize] {
    WheelDemo* d = self.Get();
    if (!d) return;
    WheelController* w = d->wheel.Get();
    // The captured prize is still the list index, as StartRoll translated only its own copy, so
    // the lookup has to translate it again.
    if (WheelControllerItem* cell = w ? w->GetWheelControllerItemByPrizeID(prize) : nullptr) {
      cell->PlayParticle(nullptr);
      if (auto* pc = dynamic_cast<WheelPrizeCell*>(cell); pc && d->resultTxt.Get())
        d->resultTxt.Get()->SetText("x" + std::to_string(pc->shownNum));
    }
    // The delay is tied to this object, and the handle is checked once more because the demo may
    // go away during the pause.
    engine::Tween::DelayedCall(d->pause, [self] {
      if (WheelDemo* dd = self.Get()) dd->Spin();
    }).SetTarget(d->gameObject());
  });
}
