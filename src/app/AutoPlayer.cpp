/*
 * Plays the game by feeding touches to the input layer, one small step per Update. A pick in a
 * match runs through Choose, Think, Drag and Hold, then Wait for a second item or a moved one;
 * target_, from_ and to_ carry it between frames, and dropped_ remembers the first of a pair so
 * the next Choose fetches its partner. Update serves the guide demo first, then the run's end
 * checks, the dialogs when levels are counted, the tutorial, and last the match. Drags use
 * kFinger; buttons use kFinger + 1, pressed in one frame and lifted in a later one.
 */
#include "app/AutoPlayer.h"

#include "app/BotSkill.h"
#include "app/PlayReport.h"
#include "engine/core/Time.h"

#include "engine/app/App.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/AdsSdk.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "hud/GameWindow.h"
#include "match/FieldPhysics.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "match/MergeController.h"
#include "app/GameEntry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "data/Rows.h"
#include "frame/SceneNavigation.h"
#include "home/HomeWindow.h"
#include "home/state/Global.h"
#include "match/Booster.h"
#include "services/PluginManager.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "tutorial/GuideDemo.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialMergeController.h"
#include "tutorial/TutorialSceneManager.h"
#include "tutorial/guide/ZQGuideConfig.h"
#include "tutorial/guide/ZQGuideHelper.h"

PAIRFALL_COMPONENT(AutoPlayer)

namespace {
constexpr int kDragFrames = 10;  // the tutorial's pace (the match takes the skill's)
constexpr int kHoldFrames = 12;
// Frames a Wait may last before the bot picks again anyway, so an item that never reaches the tray
// cannot stall it.
constexpr int kWaitLimit = 90;

glm::vec2 ScreenOf(Item* it) { return field::WorldToScreen(it->transform().position()); }
}  // namespace

// Three tests, cheapest first: the item's centre is on screen, no UI lies over it, and the first
// thing a ray hits there is the item. An item whose edge shows but whose centre is covered counts
// as hidden.
bool AutoPlayer::Touchable(Item* item) {
  if (!item) return false;
  glm::vec2 s = ScreenOf(item);
  if (s.x < 0 || s.y < 0 || s.x > engine::Screen::width() || s.y > engine::Screen::height()) return false;
  if (engine::EventSystem::Raycast(s)) return false;  // under the HUD
  GameController* gc = GameController::Instance();
  engine::GameObject* hit = field::RaycastFromScreen(s, gc ? gc->itemLayerMask : 0xffffffffu, 1e9f);
  // The ray may hit a child object of the item, so the owner is looked up through the parents as
  // well.
  return hit && (hit == item->gameObject() || hit->GetComponentInParent<Item>() == item);
}

// Sets aside_, partnerPick_ and slip_ as side results that the later phases read, so call it once
// per pick. hidden_ and asideMoves_ persist between calls and count how long a partner has stayed
// out of reach. Null means try again next frame.
Item* AutoPlayer::ChooseItem() {
  aside_ = false;
  partnerPick_ = false;
  GameController* gc = GameController::Instance();
  MergeController* mc = MergeController::Instacne();
  if (!gc) return nullptr;
  std::vector<Item*> items = gc->LiveItems();
  std::vector<Item*> tray = mc ? mc->Items() : std::vector<Item*>{};
  // MERGEREADY items are left out of the search for partners, blockers and new pairs.
  auto idle = [](Item* it) { return it->itemState != ItemState::MERGEREADY; };
  Item* waiting = tray.size() == 1 ? tray[0] : nullptr;
  if (!waiting && dropped_ && gc->IsInList(dropped_.Get()) && dropped_->itemState != ItemState::MERGEREADY)
    waiting = dropped_.Get();  // still falling onto the tray
  if (waiting) {
    Item* partner = nullptr;
    for (Item* it : items)
      if (it != waiting && it->id == waiting->id && idle(it)) partner = it;
    if (partner && Touchable(partner)) {
      hidden_ = 0;
      asideMoves_ = 0;
      // Makes ThinkTime use the shorter partner rate, since the bot knows what it is looking for.
      partnerPick_ = true;
      // A slip: another item taken for the partner (it is flicked back off the tray).
      if (tray.size() == 1 && BotSkill::Current().mistakeRate > 0 && BotRoll() < BotSkill::Current().mistakeRate)
        for (Item* it : items)
          if (it->id != waiting->id && idle(it) && !mc->Contains(it) && Touchable(it)) {
            // slip_ sends the item to the tray like a real partner, but Hold then leaves dropped_
            // alone. The roll is drawn only when mistakeRate is above 0, so an expert uses no dice
            // here.
            slip_ = true;
            return it;
          }
      return partner;
    }
    // Counts calls, not seconds: 44 looks return null and the 45th goes on to move something.
    // Resetting the count afterwards gives the heap another 45 looks to settle after each move.
    if (++hidden_ < 45) return nullptr;  // partner hidden: give the heap a moment
    hidden_ = 0;
    // Still hidden: move what covers it to free floor; after a few such moves, or with nothing
    // to move, lift the tray's item out again, so other pairs can be played meanwhile.
    if (partner && asideMoves_ < 3) {
      // The ray towards the hidden partner stops at whatever covers it, which is the item to move.
      engine::GameObject* hit = field::RaycastFromScreen(ScreenOf(partner), gc->itemLayerMask, 1e9f);
      Item* blocker = hit ? hit->GetComponentInParent<Item>() : nullptr;
      if (blocker && blocker != partner && idle(blocker) && !(mc && mc->Contains(blocker)) && Touchable(blocker)) {
        ++asideMoves_;
        aside_ = true;
        return blocker;
      }
    }
    if (tray.size() == 1 && Touchable(tray[0])) {
      asideMoves_ = 0;
      // With aside_ set, Touch drags the tray's item out to free floor instead of back to the
      // tray.
      aside_ = true;
      return tray[0];
    }
    if (tray.size() == 1) {
      // The tray's item is covered too: move what lies on it, so it can be lifted out next.
      engine::GameObject* hit = field::RaycastFromScreen(ScreenOf(tray[0]), gc->itemLayerMask, 1e9f);
      Item* onTray = hit ? hit->GetComponentInParent<Item>() : nullptr;
      if (onTray && onTray != tray[0] && idle(onTray) && !mc->Contains(onTray) && Touchable(onTray)) {
        aside_ = true;
        return onTray;
      }
    }
    // The first of the pair missed the tray and its partner stays hidden: play another pair.
    dropped_ = engine::Handle<Item>();
    // Control now falls through to the pair search below. With dropped_ cleared, later calls wait
    // for a partner only if the tray itself holds exactly one item.
    asideMoves_ = 0;
  }
  hidden_ = 0;
  // Used when no pair has both items in reach: the first touchable item is played anyway, which
  // may uncover others.
  Item* fallback = nullptr;
  for (Item* a : items) {
    if (!idle(a) || !Touchable(a)) continue;
    if (!fallback) fallback = a;
    // Touchable comes last because it casts rays, so only items with a matching id pay for it.
    // Returning a is enough: once dropped it becomes dropped_, and the next call looks for its
    // partner.
    for (Item* b : items)
      if (b != a && b->id == a->id && idle(b) && Touchable(b)) return a;
  }
  return fallback;
}

int AutoPlayer::VisibleCount() const {
  GameController* gc = GameController::Instance();
  int n = 0;
  if (gc)
    for (Item* it : gc->LiveItems())
      if (it->itemState != ItemState::MERGEREADY && Touchable(it)) ++n;
  return n;
}

// Example: casual, searching among 20 visible items, gives 0.55 + 0.035 * 20 = 1.25 s, which the
// random factor of 0.75 to 1.25 spreads over about 0.94 to 1.56 s. With both figures zero it
// returns before counting items or rolling dice, and Choose then touches in the same frame.
float AutoPlayer::ThinkTime(bool partnerKnown) const {
  const BotSkill& s = BotSkill::Current();
  float per = partnerKnown ? s.partnerPerItem : s.searchPerItem;
  if (s.reaction <= 0 && per <= 0) return 0;
  float t = s.reaction + (per > 0 ? per * static_cast<float>(VisibleCount()) : 0.0f);
  return t * (0.75f + 0.5f * BotRoll());  // a person is not a metronome
}

// Tries a grid of 5 by 9 screen points and keeps the one whose nearest other item is farthest
// away. The moving item is left out, or its own place would count as occupied.
glm::vec2 AutoPlayer::FreeFloor(Item* moving) const {
  GameController* gc = GameController::Instance();
  MergeController* mc = MergeController::Instacne();
  float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  glm::vec2 tray = mc ? field::WorldToScreen(mc->LeftPos()) : glm::vec2(w / 2, 0);
  std::vector<glm::vec2> others;
  if (gc)
    for (Item* it : gc->LiveItems())
      if (it != moving) others.push_back(ScreenOf(it));
  // The screen centre is the answer when every grid point is ruled out.
  glm::vec2 best(w / 2, h / 2);
  float bestScore = -1;
  for (int gy = 0; gy < 9; ++gy)
    for (int gx = 0; gx < 5; ++gx) {
      glm::vec2 c(w * (0.15f + 0.175f * gx), h * (0.1f + 0.1f * gy));
      // Keeps the item off the tray's band and out from under the UI. With a height of 1000 and
      // the tray at y 900, the rows at 700, 800 and 900 are skipped and 100 to 600 remain.
      if (std::abs(c.y - tray.y) < 0.22f * h || engine::EventSystem::Raycast(c)) continue;
      float nearest = 1e9f;
      for (auto& o : others) nearest = std::min(nearest, glm::distance(c, o));
      // Ties keep the earlier point, so with no other items the first allowed one wins.
      if (nearest > bestScore) {
        bestScore = nearest;
        best = c;
      }
    }
  return best;
}

// Returns true only when a press was fed; Update must then lift that finger on a later frame. A
// stuckBooster of 0 turns boosters off.
bool AutoPlayer::TryBooster() {
  const BotSkill& s = BotSkill::Current();
  if (s.stuckBooster <= 0 || sinceMerge_ < s.stuckBooster) return false;
  // Reset before the checks below, so an attempt that finds no usable booster also waits the full
  // time before the next one.
  sinceMerge_ = 0;  // one booster a wait
  GameWindow* w = GameWindow::Instance();
  GameSceneManager* gsm = GameSceneManager::Instance();
  if (!w || !gsm) return false;
  struct Slot {
    Booster* badge;
    engine::Button* btn;
  };
  for (Slot slot : {Slot{w->booster1.Get(), w->boosterBtn1.Get()}, Slot{w->booster2.Get(), w->boosterBtn2.Get()}}) {
    if (!slot.badge || !slot.btn || slot.badge->count <= 0 || !slot.btn->IsInteractable() ||
        !slot.btn->gameObject()->activeInHierarchy())
      continue;
    // A second ice while one is still running is skipped.
    if (slot.btn == w->boosterBtn2.Get() && gsm->IceRunning()) continue;
    auto* rt = slot.btn->gameObject()->GetComponent<engine::RectTransform>();
    if (!rt) continue;
    engine::Rect r = rt->ScreenRect();
    boosterAt_ = {r.x + r.width / 2, r.y + r.height / 2};
    engine::Input::FeedDown(kFinger + 1, boosterAt_);
    boosterDown_ = true;
    engine::log::Info("AUTOPLAY: no merge for {} s: booster {}", s.stuckBooster, slot.badge == w->booster1.Get() ? "tip" : "ice");
    return true;
  }
  return false;
}

// Needs a MergeController unless aside_ is set; Update has checked for one before any phase runs.
// The start point is taken here, not in Choose, because the item may have rolled while the bot was
// thinking.
void AutoPlayer::Touch(Item* it) {
  MergeController* mc = MergeController::Instacne();
  target_ = it;
  from_ = ScreenOf(it);
  to_ = aside_ ? FreeFloor(it) : field::WorldToScreen(mc->LeftPos());
  engine::Input::FeedDown(kFinger, from_);
  step_ = 0;
  phase_ = Phase::Drag;
}

void AutoPlayer::Update() {
  // Must stay first: while a guide demo exists it owns the frame, and tapDown_ is shared with
  // WalkDialogs.
  if (DriveGuide()) return;
  // A count set on the component wins; 0 takes the one from the game options.
  if (levelsToPlay == 0) levelsToPlay = CurrentGameOptions().levels;
  GameSceneManager* gsm = GameSceneManager::Instance();
  GameController* gc = GameController::Instance();
  MergeController* mc = MergeController::Instacne();
  // A nonzero code ends the bot's play: Update stops here for as long as it is returned, and
  // reported_ keeps the log and the quit to one time.
  if (int code = PlayReport::Instance().Frame(gsm)) {
    if (!reported_) {
      reported_ = true;
      levelEnded_ = true;
      engine::log::Error("AUTOPLAY: the run ends: {}", code == PlayReport::kStuck     ? "stuck"
                                                       : code == PlayReport::kEscaped ? "an item left the box"
                                                                                      : "hung");
      if (engine::App::IsHeadless()) engine::App::Quit(code);
    }
    return;
  }
  if (levelsToPlay > 0) {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Enough wins alone do not end the run; the bot must also be back in the home scene with the
    // match gone.
    if (levelsWon >= levelsToPlay && scene && scene->buildIndex() == VERodo::kHomeScene && !gsm) {
      if (!reported_) {
        reported_ = true;
        levelEnded_ = true;
        engine::log::Info("AUTOPLAY: {} levels won; home", levelsWon);
        if (engine::App::IsHeadless()) engine::App::Quit(0);
      }
      return;
    }
    // A level counts once, when won (a time-up may still be revived in the same scene).
    if (gsm && gsm->IsWon() && counted_.Id() != engine::Handle<engine::Component>(gsm).Id()) {
      // Counted before WalkDialogs runs, so the win dialog sees the new total: on win 3 of 3 it
      // picks home, not next.
      counted_ = engine::Handle<engine::Component>(gsm);
      ++levelsWon;
      engine::log::Info("AUTOPLAY: level won ({} of {})", levelsWon, levelsToPlay);
    }
    if (TutorialSceneManager* tsm = TutorialSceneManager::Instance();
        tsm && tsm->IsWon() && counted_.Id() != engine::Handle<engine::Component>(tsm).Id()) {
      counted_ = engine::Handle<engine::Component>(tsm);
      ++levelsWon;
      engine::log::Info("AUTOPLAY: tutorial won ({} of {})", levelsWon, levelsToPlay);
    }
    WalkDialogs();
  }
  if (TutorialSceneManager* tsm = TutorialSceneManager::Instance()) {
    PlayTutorial(tsm);
    return;
  }
  if (!gsm || !gc || !mc) return;
  if (gsm->IsLevelOver()) {
    // A level can end in the middle of a drag. The finger is lifted here so that no touch stays
    // down into the next level.
    if (phase_ == Phase::Drag || phase_ == Phase::Hold) engine::Input::FeedUp(kFinger, to_);
    phase_ = Phase::Choose;
    aside_ = slip_ = false;
    if (boosterDown_) {
      engine::Input::FeedUp(kFinger + 1, boosterAt_);
      boosterDown_ = false;
    }
    // With levels to count, WalkDialogs carries on from here and the single-level report below is
    // not made.
    if (levelsToPlay > 0) return;
    GameWindow* w = GameWindow::Instance();
    // Waits for the window's settlement to finish before reporting, unless targets remain or there
    // is no window.
    bool settled = !w || w->isSettlementOver || gsm->currTarget > 0;
    if (!reported_ && settled) {
      reported_ = true;
      levelEnded_ = true;
      bool won = gsm->IsWon();
      PlayReport::Instance().LevelEnded(gsm, won ? "won" : "time-up");
      engine::log::Info("AUTOPLAY: level {}", won ? "won" : "lost");
      if (quitWhenOver && engine::App::IsHeadless()) engine::App::Quit(won ? 0 : 1);
    }
    return;
  }
  if (!gsm->isGoing) return;
  // Lifts the booster press of an earlier frame, and does nothing else in this one.
  if (boosterDown_) {
    engine::Input::FeedUp(kFinger + 1, boosterAt_);
    boosterDown_ = false;
    return;
  }
  int pairs = gc->ItemCountOnField();
  // A changed item count is taken as progress and restarts the booster clock. pairsSeen_ starts at
  // -1, so the first frame of play normally counts as a change.
  if (pairs != pairsSeen_) {
    pairsSeen_ = pairs;
    sinceMerge_ = 0;
  } else {
    // The step is capped at 0.1 s, so one long frame cannot use up much of the wait.
    sinceMerge_ += std::min(engine::Time::deltaTime(), 0.1f);
  }
  switch (phase_) {
    case Phase::Choose: {
      if (TryBooster()) return;
      slip_ = false;
      Item* it = ChooseItem();
      if (!it) return;
      target_ = it;
      // A blocker or a tray item is already known, so it gets the partner rate too.
      think_ = ThinkTime(partnerPick_ || aside_);
      if (think_ <= 0) {
        Touch(it);
      } else {
        phase_ = Phase::Think;
      }
      return;
    }
    case Phase::Think: {
      think_ -= std::min(engine::Time::deltaTime(), 0.1f);
      if (think_ > 0) return;
      Item* it = target_.Get();
      bool inTray = it && mc->Contains(it);
      // The pick may have merged, left the list or been covered during the pause. MERGEREADY is
      // accepted for an item in the tray, since lifting one out is a valid move.
      if (!it || !gc->IsInList(it) || (it->itemState == ItemState::MERGEREADY && !inTray) || !Touchable(it)) {
        phase_ = Phase::Choose;  // the scene moved on while looking
        return;
      }
      Touch(it);
      return;
    }
    case Phase::Drag: {
      ++step_;
      // At least one frame, which also keeps the division below from being by zero. With 10 frames
      // the finger covers a tenth of the way per frame and arrives on the tenth.
      int frames = std::max(1, BotSkill::Current().dragFrames);
      float t = std::min(1.0f, step_ / float(frames));
      engine::Input::FeedMove(kFinger, glm::mix(from_, to_, t));
      if (step_ >= frames) {
        phase_ = Phase::Hold;
        step_ = 0;
      }
      return;
    }
    case Phase::Hold: {
      // Let the item catch up with the finger, then a last tiny move so the release is still.
      int hold = std::max(2, BotSkill::Current().holdFrames);
      if (++step_ == hold) engine::Input::FeedMove(kFinger, to_ + glm::vec2(0.5f, 0));
      // With hold at 12, the small move goes out on frame 12 and the release on frame 13, so the
      // two are never in the same frame.
      if (step_ > hold) {
        engine::Input::FeedUp(kFinger, to_ + glm::vec2(0.5f, 0));
        waited_ = 0;
        if (aside_ || slip_) {
          // A move aside or a slip is not one of a pair: the pair in hand stays as it was.
          phase_ = Phase::Wait;
          // Starts the count at 70 of 90, so a moved item gets 21 frames to settle instead of 91.
          waited_ = kWaitLimit - 20;
          return;
        }
        // The first of a pair falls while its partner is fetched; the second is waited for.
        // Its partner may also be one the bottom wall put on the tray.
        Item* t = target_.Get();
        bool partnerInTray = false;
        if (t)
          for (Item* in : mc->Items())
            if (in != t && in->id == t->id) partnerInTray = true;
        // Example: A is dropped with nothing waiting, so dropped_ becomes A and the bot goes
        // straight back to Choose. B with the same id is dropped next, so the pair is complete:
        // dropped_ is cleared and the bot waits for the merge.
        bool second = t && ((dropped_ && dropped_.Get() != t && dropped_->id == t->id) || partnerInTray);
        dropped_ = second ? engine::Handle<Item>() : target_;
        phase_ = second ? Phase::Wait : Phase::Choose;
      }
      return;
    }
    case Phase::Release:
    case Phase::Wait: {
      if (aside_ || slip_) {
        // A moved item settles before the next look.
        if (++waited_ > kWaitLimit) {
          phase_ = Phase::Choose;
          aside_ = slip_ = false;
        }
        return;
      }
      Item* it = target_.Get();
      // Done with the item if it is gone, on the tray or no longer in the live list.
      bool taken = !it || mc->Contains(it) || !gc->IsInList(it);
      // Both increments can run in one frame: a taken item with no currentItem raises waited_ from
      // 0 to 2, and the next such frame leaves. An item not taken adds one per frame until the
      // limit.
      if ((taken && gc->currentItem.Get() == nullptr && ++waited_ > 2) || ++waited_ > kWaitLimit) {
        phase_ = Phase::Choose;
      }
      return;
    }
  }
}

namespace {
// Declared early because DriveGuide needs it before its definition further down.
bool Usable(engine::GameObject* g);

// The same test as Touchable but with the tutorial's layer mask; without a tutorial controller
// nothing is touchable.
bool TutorialTouchable(Item* item) {
  TutorialController* tc = TutorialController::Instance();
  if (!item || !tc) return false;
  glm::vec2 s = field::WorldToScreen(item->transform().position());
  if (s.x < 0 || s.y < 0 || s.x > engine::Screen::width() || s.y > engine::Screen::height()) return false;
  if (engine::EventSystem::Raycast(s)) return false;  // under the screen's bars
  engine::GameObject* hit = field::RaycastFromScreen(s, tc->itemLayerMask, 1e9f);
  return hit && (hit == item->gameObject() || hit->GetComponentInParent<Item>() == item);
}
}  // namespace

// Unlike ChooseItem it moves nothing aside and has no fallback: a hidden partner or no reachable
// pair gives null, and the bot looks again next frame.
Item* AutoPlayer::ChooseTutorialItem() {
  TutorialController* tc = TutorialController::Instance();
  TutorialMergeController* mc = TutorialMergeController::Instance();
  if (!tc || !mc) return nullptr;
  std::vector<Item*> items = tc->LiveItems();
  std::vector<Item*> tray = mc->Items();
  auto free = [mc](Item* it) { return !mc->Contains(it) && it->itemState != ItemState::MERGEREADY; };
  Item* waiting = tray.size() == 1 ? tray[0] : nullptr;
  if (!waiting && dropped_ && tc->IsInList(dropped_.Get()) && !mc->Contains(dropped_.Get())) waiting = dropped_.Get();
  if (waiting) {
    for (Item* it : items)
      if (it != waiting && it->id == waiting->id && free(it) && TutorialTouchable(it)) return it;
    return nullptr;
  }
  if (tray.size() > 1) return nullptr;  // a pair is merging
  for (Item* a : items) {
    if (!free(a) || !TutorialTouchable(a)) continue;
    for (Item* b : items)
      if (b != a && b->id == a->id && free(b) && TutorialTouchable(b)) return a;
  }
  return nullptr;
}

// Runs the match's phases without thinking time, slips or boosters, at the fixed kDragFrames and
// kHoldFrames.
void AutoPlayer::PlayTutorial(TutorialSceneManager* tsm) {
  TutorialController* tc = TutorialController::Instance();
  TutorialMergeController* mc = TutorialMergeController::Instance();
  if (tsm->IsWon()) {
    if (phase_ == Phase::Drag || phase_ == Phase::Hold) engine::Input::FeedUp(kFinger, to_);
    phase_ = Phase::Choose;
    if (levelsToPlay > 0 || reported_ || !tsm->IsOver()) return;
    // A few frames for the dialog to come in, then the run ends.
    if (++overFrames_ < 10) return;
    reported_ = true;
    levelEnded_ = true;
    engine::log::Info("AUTOPLAY: tutorial won; its dialog is up");
    if (quitWhenOver && engine::App::IsHeadless()) engine::App::Quit(0);
    return;
  }
  // An open window would take the touches, so the bot holds its phase until it closes.
  if (!tc || !mc || ContextManager::Instance().HaveActiveWindow()) return;
  switch (phase_) {
    case Phase::Choose: {
      Item* it = ChooseTutorialItem();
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
      engine::Input::FeedMove(kFinger, glm::mix(from_, to_, std::min(1.0f, step_ / float(kDragFrames))));
      if (step_ >= kDragFrames) {
        phase_ = Phase::Hold;
        step_ = 0;
      }
      return;
    }
    case Phase::Hold:
      // A last move at the drop point, so the release pushes nothing.
      if (++step_ == kHoldFrames) engine::Input::FeedMove(kFinger, to_);
      if (step_ > kHoldFrames) {
        engine::Input::FeedUp(kFinger, to_);
        bool second = dropped_ && dropped_.Get() != target_.Get() && dropped_->id == target_->id;
        dropped_ = second ? engine::Handle<Item>() : target_;
        // Both items of a pair are waited for here, while the match goes straight from the first
        // to its partner.
        phase_ = Phase::Wait;
        waited_ = 0;
      }
      return;
    case Phase::Release:
    case Phase::Wait: {
      Item* it = target_.Get();
      bool taken = !it || mc->Contains(it) || !tc->IsInList(it);
      // Fewer than two items on the tray means no pair is still merging there.
      if ((taken && mc->Items().size() < 2 && ++waited_ > 2) || ++waited_ > kWaitLimit) phase_ = Phase::Choose;
      return;
    }
    case Phase::Think:
      phase_ = Phase::Choose;  // the tutorial bot does not dwell
      return;
  }
}

// A true result uses up the frame even when nothing was tapped. A tap takes two calls, press then
// lift, and the next press waits for guideCooldown_ to run down from 40.
bool AutoPlayer::DriveGuide() {
  GuideDemo* demo = GuideDemo::Instance();
  if (!demo) return false;
  if (tapDown_) {
    engine::Input::FeedUp(kFinger + 1, tapAt_);
    tapDown_ = false;
    return true;
  }
  VERodo::ZQGuideHelper& guide = VERodo::ZQGuideHelper::Instance();
  if (demo->done || guide.IsGuideFinish()) {
    if (!reported_) {
      reported_ = true;
      levelEnded_ = true;
      engine::log::Info("AUTOPLAY: guide finished");
      if (engine::App::IsHeadless()) engine::App::Quit(0);
    }
    return true;
  }
  if (--guideCooldown_ > 0 || !guide.IsGuideOn()) return true;
  VERodo::ZQGuideConfig* c = guide.GuideConfig();
  engine::Button* b = c ? c->CurrentButton() : nullptr;
  auto* rt = b ? b->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt || !Usable(b->gameObject())) return true;
  engine::Rect r = rt->ScreenRect();
  tapAt_ = {r.x + r.width / 2, r.y + r.height / 2};
  engine::Input::FeedDown(kFinger + 1, tapAt_);
  tapDown_ = true;
  guideCooldown_ = 40;
  engine::log::Info("AUTOPLAY: tap the guide's step {} button {}", c->currentGuideIndex, b->gameObject()->name());
  return true;
}

namespace {
constexpr int kTapPause = 40;  // frames between taps: the dialog pops in, tweens settle

bool Usable(engine::GameObject* g) {
  if (!g || !g->activeInHierarchy()) return false;
  auto* b = g->GetComponent<engine::Button>();
  return b && b->IsInteractable();
}

Booster* BadgeAt(engine::GameObject* root, const char* path) {
  engine::GameObject* g = root->FindChild(path);
  return g && g->activeInHierarchy() ? g->GetComponent<Booster>() : nullptr;
}
}  // namespace

// Most branches name a button without testing it; TapButton does that, and WalkDialogs looks again
// 10 frames after a failed tap. Although const, it counts the video taps in livesAdTaps_, so an
// extra call changes later answers.
std::string AutoPlayer::DialogButton(const std::string& view, engine::GameObject* root) const {
  auto usable = [root](const char* p) { return Usable(root->FindChild(p)); };
  Profile* p = tables::ProfileRow();
  // Out of lives with no video to be had, the wait for the refill is at home (the home screen
  // applies it).
  bool waitForLives = p && p->Energy() <= 0 && !Global::IsUnlimitLife() &&
                      (livesAdTaps_ >= kLivesAdTaps || !PluginManager::Instance().IsRewardedAdsReady());
  if (view == "SettlementView") {
    if (PluginManager::Instance().IsRewardedAdsReady() && usable("bg/triClaim")) return "bg/triClaim";
    return usable("bg/claim") ? "bg/claim" : "";
  }
  if (view == "RateUsView") return "bg/close";
  if (view == "OpenPackView") return "bg/ok";
  if (view == "levelClearView") {
    if (usable("bg/mustHome")) return "bg/mustHome";
    return levelsWon >= levelsToPlay ? "bg/home" : "bg/next";
  }
  if (view == "dengjiView") {
    // Boosters in stock are switched on, then play.
    if (Booster* b = BadgeAt(root, "bg/slot1/booster1Btn"); b && b->count > 0 && !Global::usePioneerBooster1)
      return "bg/slot1/booster1Btn";
    if (Booster* b = BadgeAt(root, "bg/slot2/booster2Btn"); b && b->count > 0 && !Global::usePioneerBooster2)
      return "bg/slot2/booster2Btn";
    return waitForLives && usable("bg/close") ? "bg/close" : "bg/play";
  }
  if (view == "TimeIsUpView") {
    if (usable("bg/video")) return "bg/video";
    return p && p->Coin() >= 100 ? "bg/revive" : "bg/close";
  }
  if (view == "FailView") return waitForLives && usable("bg/home") ? "bg/home" : "bg/replay";
  if (view == "zantingView") return "bg/resume";
  if (view == "BoosterSupplyView") return "bg/close";
  // The shop and its notices: the bot buys nothing and closes them.
  if (view == "ShopView" || view == "specialOfferView" || view == "PigView") return "bg/Close";
  if (view == "NoAdsTipsView") return "bg/Ok";
  if (view == "BaoxiangClaimView") return usable("bg/Open") ? "bg/Open" : "bg/Claim";
  if (view == "GetMoreLivesView") {
    // Out of lives: a life for a video when one is ready, else back to wait for the refill.
    // A few taps that bring no life (no video shown: the day's videos are used up) also
    // send it back to wait.
    if (p && p->Energy() > 0) livesAdTaps_ = 0;
    // After three video taps with energy still at 0 the bot closes the dialog; waitForLives then
    // holds too, unless life is unlimited.
    if (p && p->Energy() <= 0 && PluginManager::Instance().IsRewardedAdsReady() && usable("bg/AdsBtn") &&
        livesAdTaps_ < kLivesAdTaps) {
      ++livesAdTaps_;
      return "bg/AdsBtn";
    }
    return "bg/Close";
  }
  // Any other dialog with a close button is closed; without one it closes itself (collection
  // fill, ad wait screen) and the bot waits.
  for (const char* close : {"bg/close", "bg/Close", "bg/closeBtn"})
    if (usable(close)) return close;
  return "";
}

bool AutoPlayer::TapButton(engine::GameObject* root, const std::string& path) {
  engine::GameObject* g = root->FindChild(path);
  if (!TapButton(root, g)) return false;
  engine::log::Info("AUTOPLAY: tap {}/{}", root->name(), path);
  return true;
}

// Only presses; the caller's next pass sees tapDown_ and lifts at the same point. False means
// nothing was fed.
bool AutoPlayer::TapButton(engine::GameObject* root, engine::GameObject* g) {
  auto* rt = g ? g->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt || !Usable(g)) return false;
  engine::Rect r = rt->ScreenRect();
  tapAt_ = {r.x + r.width / 2, r.y + r.height / 2};
  engine::Input::FeedDown(kFinger + 1, tapAt_);
  tapDown_ = true;
  return true;
}

// Handles one thing per frame, in order: lift a pending tap, close an ad, start a level from home,
// then answer the top dialog.
void AutoPlayer::WalkDialogs() {
  if (tapDown_) {
    engine::Input::FeedUp(kFinger + 1, tapAt_);
    tapDown_ = false;
    tapCooldown_ = kTapPause;
    return;
  }
  // A video or interstitial that offers its close button is closed by a tap, as a player would.
  if (engine::AdsSdk::IsFullScreenAdShowing()) {
    // The cooldown runs only while the ad can be closed, so the pause starts when its button
    // appears.
    if (engine::AdsSdk::CurrentAd().closeable && --tapCooldown_ <= 0) {
      glm::ivec4 r = engine::AdsSdk::CloseButtonRect();
      tapAt_ = glm::vec2(r.x + r.z / 2.0f, r.y + r.w / 2.0f);
      engine::Input::FeedDown(kFinger + 1, tapAt_);
      tapDown_ = true;
      engine::log::Info("AUTOPLAY: tap the ad's close button");
    }
    return;
  }
  ContextPtr top = ContextManager::Instance().PeekOrNull();
  if (!top) {
    // At home with levels still to play (a win that sends the player home, a loss out of
    // lives): the play button starts the next one.
    HomeWindow* home = HomeWindow::Instance();
    if (home && levelsWon < levelsToPlay && !GameSceneManager::Instance()) {
      if (--tapCooldown_ <= 0 && !TapButton(home->gameObject(), "Pages/Content/PlayPage/PlayBtn")) tapCooldown_ = 10;
      return;
    }
    // Keeps at least 20 frames in hand while no dialog is up, so a new one has time to come in
    // before its first tap.
    tapCooldown_ = std::max(tapCooldown_, kTapPause / 2);
    return;
  }
  if (--tapCooldown_ > 0) return;
  engine::GameObject* root = UIManager::Instance().GetSingleUI(top->ViewType());
  if (!root) return;
  std::string path = DialogButton(root->name(), root);
  // A video button that does nothing after a few taps (no video shown, the dialog stays) is
  // given up for the plain choice, as a player would.
  if (top.get() == lastTapContext_ && path == lastTapPath_ && ++sameTaps_ > 3) {
    static const std::pair<const char*, const char*> kPlain[] = {
        {"bg/triClaim", "bg/claim"}, {"bg/video", "bg/close"}, {"bg/AdsBtn", "bg/Close"}};
    for (auto& [video, plain] : kPlain)
      if (path == video) {
        Profile* p = tables::ProfileRow();
        path = path == "bg/video" && p && p->Coin() >= 100 ? "bg/revive" : plain;
        engine::log::Info("AUTOPLAY: {} does nothing; {} instead", video, path);
      }
  } else if (top.get() != lastTapContext_ || path != lastTapPath_) {
    lastTapContext_ = top.get();
    lastTapPath_ = path;
    sameTaps_ = 0;
  }
  if (path.empty() || !TapButton(root, path)) tapCooldown_ = 10;
}
