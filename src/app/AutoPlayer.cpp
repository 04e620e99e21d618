#include "app/AutoPlayer.h"

#include "engine/app/App.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "hud/GameWindow.h"
#include "match/FieldPhysics.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "match/MergeController.h"

PAIRFALL_COMPONENT(AutoPlayer)

namespace {
constexpr int kDragFrames = 10;
constexpr int kHoldFrames = 12;
constexpr int kWaitLimit = 90;

glm::vec2 ScreenOf(Item* it) { return field::WorldToScreen(it->transform().position()); }
}  // namespace

bool AutoPlayer::Touchable(Item* item) {
  if (!item) return false;
  glm::vec2 s = ScreenOf(item);
  if (s.x < 0 || s.y < 0 || s.x > engine::Screen::width() || s.y > engine::Screen::height()) return false;
  if (engine::EventSystem::Raycast(s)) return false;  // under the HUD
  GameController* gc = GameController::Instance();
  engine::GameObject* hit = field::RaycastFromScreen(s, gc ? gc->itemLayerMask : 0xffffffffu, 1e9f);
  return hit && (hit == item->gameObject() || hit->GetComponentInParent<Item>() == item);
}

Item* AutoPlayer::ChooseItem() {
  GameController* gc = GameController::Instance();
  MergeController* mc = MergeController::Instacne();
  if (!gc) return nullptr;
  std::vector<Item*> items = gc->LiveItems();
  std::vector<Item*> tray = mc ? mc->Items() : std::vector<Item*>{};
  auto idle = [](Item* it) { return it->itemState != ItemState::MERGEREADY; };
  Item* waiting = tray.size() == 1 ? tray[0] : nullptr;
  if (!waiting && dropped_ && gc->IsInList(dropped_.Get()) && dropped_->itemState != ItemState::MERGEREADY)
    waiting = dropped_.Get();  // still falling onto the tray
  if (waiting) {
    for (Item* it : items)
      if (it != waiting && it->id == waiting->id && idle(it) && Touchable(it)) return it;
    if (++hidden_ < 45) return nullptr;  // partner hidden: give the heap a moment
  }
  hidden_ = 0;
  Item* fallback = nullptr;
  for (Item* a : items) {
    if (!idle(a) || !Touchable(a)) continue;
    if (!fallback) fallback = a;
    for (Item* b : items)
      if (b != a && b->id == a->id && idle(b) && Touchable(b)) return a;
  }
  return fallback;
}

void AutoPlayer::Update() {
  GameSceneManager* gsm = GameSceneManager::Instance();
  GameController* gc = GameController::Instance();
  MergeController* mc = MergeController::Instacne();
  if (!gsm || !gc || !mc) return;
  if (gsm->IsLevelOver()) {
    if (phase_ == Phase::Drag || phase_ == Phase::Hold) engine::Input::FeedUp(kFinger, to_);
    phase_ = Phase::Choose;
    GameWindow* w = GameWindow::Instance();
    bool settled = !w || w->isSettlementOver || gsm->currTarget > 0;
    if (!reported_ && settled) {
      reported_ = true;
      levelEnded_ = true;
      bool won = gsm->IsWon();
      engine::log::Info("AUTOPLAY: level {}", won ? "won" : "lost");
      if (quitWhenOver && engine::App::IsHeadless()) engine::App::Quit(won ? 0 : 1);
    }
    return;
  }
  if (!gsm->isGoing) return;
  switch (phase_) {
    case Phase::Choose: {
      Item* it = ChooseItem();
      if (!it) return;
      target_ = it;
      from_ = ScreenOf(it);
      to_ = field::WorldToScreen(mc->LeftPos());
      engine::Input::FeedDown(kFinger, from_);
      step_ = 0;
      phase_ = Phase::Drag;
      return;
    }
    case Phase::Drag: {
      ++step_;
      float t = std::min(1.0f, step_ / float(kDragFrames));
      engine::Input::FeedMove(kFinger, glm::mix(from_, to_, t));
      if (step_ >= kDragFrames) {
        phase_ = Phase::Hold;
        step_ = 0;
      }
      return;
    }
    case Phase::Hold:
      // Let the item catch up with the finger, then a last tiny move so the release is still.
      if (++step_ == kHoldFrames) engine::Input::FeedMove(kFinger, to_ + glm::vec2(0.5f, 0));
      if (step_ > kHoldFrames) {
        engine::Input::FeedUp(kFinger, to_ + glm::vec2(0.5f, 0));
        // The first of a pair falls while its partner is fetched; the second is waited for.
        bool second = dropped_ && dropped_.Get() != target_.Get() && dropped_->id == target_->id;
        dropped_ = second ? engine::Handle<Item>() : target_;
        phase_ = second ? Phase::Wait : Phase::Choose;
        waited_ = 0;
      }
      return;
    case Phase::Release:
    case Phase::Wait: {
      Item* it = target_.Get();
      bool taken = !it || mc->Contains(it) || !gc->IsInList(it);
      if ((taken && gc->currentItem.Get() == nullptr && ++waited_ > 2) || ++waited_ > kWaitLimit) {
        phase_ = Phase::Choose;
      }
      return;
    }
  }
}
