/*
 * Draws the first level's screen and answers its buttons. Init binds the buttons and computes the
 * path the stars fly; OnGamePrepare then fills the texts and sets the hand looping towards the
 * tray. Each merged pair comes in through RefreshStar, which sends stars along that path, and the
 * shown number rises as they arrive. The first lift stops the hand for good. At the win the scene
 * manager calls PlayRibbons and later OnGameWin, which opens the next dialog.
 */
#include "tutorial/TutorialWindow.h"

#include <algorithm>

#include "data/Rows.h"
#include "dialogs/LevelFlow.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/ResourceManager.h"
#include "frame/ZQEventManager.h"
#include "hud/Burst.h"
#include "match/Booster.h"
#include "match/FieldPhysics.h"
#include "services/AudioManager.h"
#include "hud/BoosterSlots.h"
#include "services/LTLocalization.h"
#include "tutorial/TutorialController.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

using VERodo::AudioManager;
using engine::Ease;
using engine::Tween;

PAIRFALL_COMPONENT(TutorialWindow)

namespace {
void ButtonShown(engine::Button* b, bool on) {
  if (b) b->gameObject()->SetActive(on);
}
void Click() { AudioManager::TryPlayTone("ui_button_clidk"); }

// Returns nullptr when there is no resource manager or the pool gives nothing, so callers must
// test the result.
engine::GameObject* FromPool(const char* path, engine::GameObject* parent) {
  auto* rm = VERodo::ResourceManager::Instance();
  engine::GameObject* g = rm ? rm->GetObjectFromPool(path) : nullptr;
  if (!g) return nullptr;
  if (parent) g->SetParent(parent, false);
  // A reused object still has the position and scale of its last use. The reset follows SetParent
  // because both are relative to the parent.
  g->transform().localPosition = glm::vec3(0);
  g->transform().localScale = glm::vec3(1);
  return g;
}
void ToPool(engine::GameObject* g) {
  // Accepts null, so a delayed callback can pass the result of a handle whose object may be gone.
  if (auto* rm = VERodo::ResourceManager::Instance(); g && rm) rm->ReturnObjectToPool(g);
}
}  // namespace

void TutorialWindow::VisitFields(engine::FieldVisitor& v) {
  v.Field("pauseBtn", pauseBtn);
  v.Field("boosterBtn1", boosterBtn1);
  v.Field("boosterBtn2", boosterBtn2);
  v.Field("levelTxt", levelTxt);
  v.Field("starTxt", starTxt);
  v.Field("lock1Txt", lock1Txt);
  v.Field("lock2Txt", lock2Txt);
  v.Field("boosterLock1", boosterLock1);
  v.Field("boosterLock2", boosterLock2);
  v.Field("booster1", booster1);
  v.Field("booster2", booster2);
  v.Field("starIcon", starIcon);
  v.Field("mergePoint", mergePoint);
  // This reference is inherited through MatchHud; it is not declared in this class.
  v.Field("centerPoint", centerPoint);
  v.Field("hand", hand);
  v.Field("leftRibbon", leftRibbon);
  v.Field("rightRibbon", rightRibbon);
}

void TutorialWindow::Awake() {
  MatchHud::Awake();
  instance_ = this;
  // Made once and kept, so that OnDisable removes the very handler OnEnable added.
  shopHandler_ = VERodo::ZQEventHandler::Make(this, &TutorialWindow::ShowShop);
}
void TutorialWindow::OnEnable() {
  VERodo::ZQEventManager::Instance().AddListener(VERodo::ZQEventType::COIN_NOT_ENOUGH, shopHandler_);
}
void TutorialWindow::OnDisable() {
  VERodo::ZQEventManager::Instance().RemoveListener(VERodo::ZQEventType::COIN_NOT_ENOUGH, shopHandler_);
}
void TutorialWindow::OnDestroy() {
  MatchHud::OnDestroy();
  if (instance_.Id() == Id()) instance_.Reset();
}

void TutorialWindow::ShowShop(const std::any&) { ContextManager::Instance().Push(std::make_shared<ShopViewContext>()); }

glm::vec3 TutorialWindow::PosOf(const engine::ObjectRef& r) const {
  engine::GameObject* g = r.Get();
  // A missing reference yields the window's own position, so paths and tweens always have an end
  // point.
  return g ? g->transform().position() : transform().position();
}

void TutorialWindow::Init() {
  // Old listeners go first; otherwise a second Init would make one tap on pause open two dialogs.
  for (auto* b : {pauseBtn.Get(), boosterBtn1.Get(), boosterBtn2.Get()})
    if (b) b->onClick.RemoveAllListeners();
  // Both boosters start hidden, and ShowBoosterSlots below sets up their slots from the stage
  // count.
  ButtonShown(boosterBtn1.Get(), false);
  ButtonShown(boosterBtn2.Get(), false);
  // Listeners hold a handle and not this, since a button's callback could run after the window is
  // gone.
  engine::Handle<TutorialWindow> self(this);
  auto bind = [&](engine::Button* b, void (TutorialWindow::*fn)()) {
    if (b)
      b->onClick.AddListener([self, fn] {
        if (TutorialWindow* w = self.Get()) (w->*fn)();
      });
  };
  bind(pauseBtn.Get(), &TutorialWindow::Pause);
  Profile* p = tables::ProfileRow();
  // Without a profile the player counts as being at stage 0.
  int stage = p ? p->StageCount() : 0;
  auto use = [self](void (TutorialWindow::*fn)()) {
    return [self, fn] {
      if (TutorialWindow* w = self.Get()) (w->*fn)();
    };
  };
  hud::ShowBoosterSlots(stage, {{0, &boosterLock1, &lock1Txt, &boosterBtn1, use(&TutorialWindow::UseBooster1)},
                               {1, &boosterLock2, &lock2Txt, &boosterBtn2, use(&TutorialWindow::UseBooster2)}});
  glm::vec3 m = PosOf(mergePoint), st = PosOf(starIcon);
  glm::vec3 d = st - m;
  // The middle point lies two thirds of the way across and slightly behind the start in height.
  // From (0, 0) to (300, 600) it is (200, -24), so the star dips before it climbs to the icon.
  comboStarPath = {m, glm::vec3(m.x + d.x * 2.0f / 3.0f, m.y - d.y / 25.0f, m.z), st};
}

void TutorialWindow::OnGamePrepare() {
  if (auto* s = starTxt.Get()) s->SetText("0");
  if (auto* l = levelTxt.Get()) l->SetText(VERodo::LTLocalization::GetText("level_n", "1"));
  Profile* p = tables::ProfileRow();
  if (auto* b = booster1.Get()) b->Init(p ? p->TipsCount() : 0);
  if (auto* b = booster2.Get()) b->Init(p ? p->IceCount() : 0);
  engine::GameObject* h = hand.Get();
  // The hand is the last thing prepared, so a scene without one loses nothing else by returning
  // here.
  if (!h) return;
  h->SetActive(true);
  // The hand starts over the first laid-out item and slides to the tray, again and again.
  if (TutorialController* c = TutorialController::Instance())
    if (Item* first = c->FirstItem()) h->transform().SetPosition(glm::vec3(field::WorldToScreen(first->transform().position()), 0));
  // Loops until killed, jumping back to the start each time, so the hand must be placed before
  // this line. SetTarget ties the tween to the hand, which is how HideHand finds it.
  Tween::Move(h->transform(), PosOf(mergePoint), 1.0f).SetEase(Ease::Linear).SetLoops(-1, engine::LoopType::Restart).SetTarget(h);
}

void TutorialWindow::HideHand() {
  // The controller calls this on every lift; only the first has an effect.
  if (handHidden_) return;
  handHidden_ = true;
  if (engine::GameObject* h = hand.Get()) {
    // The loop has no end of its own, so it is killed and not left moving a hidden object.
    Tween::KillTweensOf(h);
    h->SetActive(false);
  }
  engine::log::Info("TUTORIAL: first lift; the hand is hidden");
}

void TutorialWindow::RefreshStar(int count) {
  // The burst is optional: if the pool has none, the stars still fly.
  if (engine::GameObject* fx = FromPool("Prefab/Particle/pickItem", mergePoint.Get())) {
    PlayBurst(fx);
    engine::Handle<engine::GameObject> fh(fx);
    // The burst goes back to the pool after 0.2 seconds, through a handle in case it was destroyed
    // first.
    Tween::DelayedCall(0.2f, [fh] { ToPool(fh.Get()); }).SetTarget(fx);
  }
  StartRoutine(StarFlight(count, comboStarPath));
}

engine::Routine TutorialWindow::StarFlight(int n, std::array<glm::vec3, 3> path) {
  for (int left = n; left > 0; --left) {
    co_await engine::Seconds(0.1);
    AudioManager::TryPlayTone("combo");
    engine::GameObject* s = FromPool("Prefab/UI/Star", mergePoint.Get());
    if (!s) {
      // With no star object to fly, the star is counted at once so the shown total stays right.
      StarArrived();
      continue;
    }
    s->transform().SetPosition(path[0]);
    engine::Handle<TutorialWindow> self(this);
    engine::Handle<engine::GameObject> sh(s);
    Tween::Path(s->transform(), {path[0], path[1], path[2]}, 0.5f, engine::PathType::CatmullRom)
        .SetEase(Ease::InExpo)
        .OnComplete([self, sh] {
          // The star returns to the pool even if the window is gone; only the counting needs the
          // window.
          ToPool(sh.Get());
          if (TutorialWindow* w = self.Get()) w->StarArrived();
        });
  }
}

void TutorialWindow::StarArrived() {
  ++star;
  if (auto* t = starTxt.Get()) t->SetText(std::to_string(star));
  if (engine::GameObject* icon = starIcon.Get()) {
    engine::Handle<engine::GameObject> ih(icon);
    // Stars can land while the icon still shakes from the one before. The old shake is killed and
    // the scale reset, so the new one starts from full size and not from a distorted one.
    Tween::KillTweensOf(icon);
    icon->transform().localScale = glm::vec3(1);
    Tween::ShakeScale(icon->transform(), 0.1f, 1.0f, 10, 90, true).OnComplete([ih] {
      if (auto* i = ih.Get()) i->transform().localScale = glm::vec3(1);
    });
  }
}

void TutorialWindow::PlayRibbons() {
  // Nothing is left to drag: the hint goes with the celebration.
  if (engine::GameObject* hint = gameObject()->FindChild("TopBar/Hint")) hint->SetActive(false);
  // Stays 0 without a RectTransform, and then both ribbons start in the middle.
  float W = 0;
  if (auto* rt = gameObject()->GetComponent<engine::RectTransform>()) W = rt->rect().width;
  engine::GameObject* l = leftRibbon.Get();
  engine::GameObject* r = rightRibbon.Get();
  if (l) {
    glm::vec3 lp = l->transform().localPosition;
    // Assumes a horizontally centred origin: a width of 1080 puts the ribbons at -540 and 540. The
    // right one also takes the left one's height, so the two are level.
    l->transform().localPosition = {-W / 2, lp.y, lp.z};
    if (r) r->transform().localPosition = {W / 2, lp.y, lp.z};
    PlayBurst(l);
  }
  // Without a left ribbon the right one plays from wherever it was laid out.
  if (r) PlayBurst(r);
  engine::log::Info("TUTORIAL: win ribbons");
}

void TutorialWindow::OnGameWin() {
  // This comes three seconds after the win, while the last star leaves StarFlight 0.1 seconds
  // after its merge, so no star is lost.
  StopAllRoutines();
  winPushed_ = true;
  dialogs::ApplyCollectionRule();
  // Read after the collection rule has run, so the log names the dialog now on top, if there is
  // one.
  ContextPtr top = ContextManager::Instance().PeekOrNull();
  engine::log::Info("TUTORIAL: after the win: {} pushed", top ? top->ViewType().Path : std::string("no dialog"));
}

void TutorialWindow::Pause() {
  // The tutorial has no clock to stop: the pause dialog only offers its choices.
  Click();
  ContextManager::Instance().Push(std::make_shared<ZantingViewContext>());
}

// The tutorial scene has no match rules and no match tray, so a booster has nothing to act on:
// it is not charged and nothing of the match is called.
void TutorialWindow::UseBooster1() {
  Click();
  Booster* b = booster1.Get();
  // An empty booster still offers its supply dialog, even though using a stocked one has no effect
  // here.
  if (b && b->count <= 0) {
    engine::Handle<Booster> bh(b);
    ContextManager::Instance().Push(std::make_shared<BoosterSupplyViewContext>(0, [bh] {
      // The profile is read again when the callback runs, so the button shows the count held then
      // and not the one from the tap.
      if (Booster* x = bh.Get(); x && tables::ProfileRow()) x->RefreshCount(tables::ProfileRow()->TipsCount());
    }));
    return;
  }
  engine::log::Info("TUTORIAL: the tip booster does nothing in the tutorial; not charged");
}

// Mirrors UseBooster1 for the second slot: the supply dialog gets index 1 and the refreshed number
// is the profile's IceCount.
void TutorialWindow::UseBooster2() {
  Click();
  Booster* b = booster2.Get();
  if (b && b->count <= 0) {
    engine::Handle<Booster> bh(b);
    ContextManager::Instance().Push(std::make_shared<BoosterSupplyViewContext>(1, [bh] {
      if (Booster* x = bh.Get(); x && tables::ProfileRow()) x->RefreshCount(tables::ProfileRow()->IceCount());
    }));
    return;
  }
  engine::log::Info("TUTORIAL: the ice booster does nothing in the tutorial (no clock); not charged");
}
