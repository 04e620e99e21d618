/*
 * Connects the match HUD's buttons to the game controller and scene manager, fills in its texts
 * and opens the dialogs that follow a match. Init binds the buttons and computes the star paths,
 * and OnGamePrepare fills in the values of a match. A win runs through a chain: the piggy bank
 * dialog if it applies, then the rating step, then the win view. Callbacks given to buttons and
 * dialogs hold handles, because the window or a booster may be gone when they fire.
 */
#include "hud/GameWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/ZQEventManager.h"
#include "home/state/Global.h"
#include "hud/BoosterSlots.h"
#include "match/Booster.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "data/Rows.h"
#include "services/AudioManager.h"
#include "services/ButtonAds.h"
#include "services/LTLocalization.h"
using VERodo::AudioManager;
using VERodo::VibrateLevel;
#include "services/PluginManager.h"
#include "services/RateManager.h"
#include "services/UtilityAnalytics.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(GameWindow)

namespace {
void SetActive(const engine::ObjectRef& r, bool on) {
  if (engine::GameObject* g = r.Get()) g->SetActive(on);
}
void ButtonShown(engine::Button* b, bool on) {
  if (b) b->gameObject()->SetActive(on);
}
void Click() { AudioManager::TryPlayTone("ui_button_clidk"); }
// True also means that the scene manager exists, so the handlers below use their pointer without a
// null test once this has passed.
bool Playing() {
  GameSceneManager* g = GameSceneManager::Instance();
  return g && g->IsPlaying();
}
}  // namespace

void GameWindow::VisitFields(engine::FieldVisitor& v) {
  v.Field("pauseBtn", pauseBtn);
  v.Field("resetBtn", resetBtn);
  v.Field("boosterBtn1", boosterBtn1);
  v.Field("boosterBtn2", boosterBtn2);
  v.Field("adsResetBtn", adsResetBtn);
  v.Field("gameTimeTxt", gameTimeTxt);
  v.Field("levelTxt", levelTxt);
  v.Field("starTxt", starTxt);
  v.Field("comboTxt", comboTxt);
  v.Field("lock1Txt", lock1Txt);
  v.Field("lock2Txt", lock2Txt);
  v.Field("comboSlider", comboSlider);
  v.Field("comboGroup", comboGroup);
  v.Field("boosterLock1", boosterLock1);
  v.Field("boosterLock2", boosterLock2);
  v.Field("iceIcon", iceIcon);
  v.Field("booster1", booster1);
  v.Field("booster2", booster2);
  v.Field("starIcon", starIcon);
  v.Field("timerIcon", timerIcon);
  v.Field("mergePoint", mergePoint);
  v.Field("centerPoint", centerPoint);
  v.Field("leftRibbon", leftRibbon);
  v.Field("RightRibbon", RightRibbon);
}

void GameWindow::Awake() {
  MatchHud::Awake();
  instance_ = this;
  // Kept as a member so that OnDisable removes the very handler OnEnable added.
  shopHandler_ = VERodo::ZQEventHandler::Make(this, &GameWindow::ShowShop);
}
void GameWindow::OnEnable() { VERodo::ZQEventManager::Instance().AddListener(VERodo::ZQEventType::COIN_NOT_ENOUGH, shopHandler_); }
void GameWindow::OnDisable() {
  VERodo::ZQEventManager::Instance().RemoveListener(VERodo::ZQEventType::COIN_NOT_ENOUGH, shopHandler_);
}
void GameWindow::OnDestroy() {
  MatchHud::OnDestroy();
  // Cleared only while it still points here, so a window that has already taken over stays
  // registered.
  if (instance_.Id() == Id()) instance_.Reset();
}

void GameWindow::ShowShop(const std::any&) { ContextManager::Instance().Push(std::make_shared<ShopViewContext>()); }

glm::vec3 GameWindow::PosOf(const engine::ObjectRef& r) const {
  engine::GameObject* g = r.Get();
  // A missing marker falls back to the window's own position, so the paths below can always be
  // built.
  return g ? g->transform().position() : transform().position();
}

void GameWindow::Init() {
  // Init can run again on the same window; without this, one click would call its handler twice.
  for (auto* b : {pauseBtn.Get(), resetBtn.Get(), boosterBtn1.Get(), boosterBtn2.Get(), adsResetBtn.Get()})
    if (b) b->onClick.RemoveAllListeners();
  // Both stay hidden until ShowBoosterSlots decides which are unlocked.
  ButtonShown(boosterBtn1.Get(), false);
  ButtonShown(boosterBtn2.Get(), false);
  engine::Handle<GameWindow> self(this);
  auto bind = [&](engine::Button* b, void (GameWindow::*fn)()) {
    if (b)
      b->onClick.AddListener([self, fn] {
        if (GameWindow* w = self.Get()) (w->*fn)();
      });
  };
  bind(pauseBtn.Get(), &GameWindow::Pause);
  bind(resetBtn.Get(), &GameWindow::ResetPos);
  if (auto* b = adsResetBtn.Get()) {
    // The reset after a rewarded advertisement, with the wait screen when no video is ready.
    auto* ads = b->gameObject()->GetComponent<ButtonAds>();
    if (!ads) ads = b->gameObject()->AddComponent<ButtonAds>();
    ads->Init([self] {
      if (GameWindow* w = self.Get()) w->AdsResetPos();
    }, nullptr);
  }
  RefreshBtnState();
  Profile* p = tables::ProfileRow();
  int stage = p ? p->StageCount() : 0;
  auto use = [self](void (GameWindow::*fn)()) {
    return [self, fn] {
      if (GameWindow* w = self.Get()) (w->*fn)();
    };
  };
  hud::ShowBoosterSlots(stage, {{0, &boosterLock1, &lock1Txt, &boosterBtn1, use(&GameWindow::UseBooster1)},
                               {1, &boosterLock2, &lock2Txt, &boosterBtn2, use(&GameWindow::UseBooster2)}});
  glm::vec3 m = PosOf(mergePoint), st = PosOf(starIcon), tm = PosOf(timerIcon);
  glm::vec3 d = st - m;
  // The middle point lies two thirds of the way across and slightly behind the start in height:
  // from (0, 0) to (300, 500) it is (200, -20), so the star dips before it climbs.
  comboStarPath = {m, glm::vec3(m.x + d.x * 2.0f / 3.0f, m.y - d.y / 25.0f, m.z), st};
  float L = glm::distance(tm, st);
  // The middle point lies half the distance to the right of the star icon and as far below it. A
  // timer at (100, 500) and a star at (300, 500) give L = 200 and a middle of (400, 400), so the
  // path swings past the icon and comes back.
  timeStarPath = {tm, glm::vec3(st.x + L / 2, st.y - L / 2, st.z), st};
}

void GameWindow::OnGamePrepare(int t) {
  time = t;
  RefreshTime(t);
  if (auto* s = starTxt.Get()) s->SetText("0");
  Profile* p = tables::ProfileRow();
  int stage = p ? p->StageCount() : 0;
  // The stage count starts at 0, so the first level is shown as 1.
  if (auto* l = levelTxt.Get()) l->SetText(VERodo::LTLocalization::GetText("level_n", std::to_string(stage + 1)));
  if (auto* b = booster1.Get()) b->Init(p ? p->TipsCount() : 0);
  if (auto* b = booster2.Get()) b->Init(p ? p->IceCount() : 0);
  isPioneerBoosterOver = !Global::usePioneerBooster2;
  // Stage 1 is the level shown as 2; its combo group is hidden.
  if (stage == 1) SetActive(comboGroup, false);
}

void GameWindow::RefreshTime(int t) {
  // A time below zero is shown as zero.
  if (auto* g = gameTimeTxt.Get()) g->SetText(Global::GetFormatTime(std::max(t, 0)));
}

// Exactly one of the two reset buttons shows: the free one while free resets remain, otherwise the
// one with the advertisement.
void GameWindow::RefreshBtnState() {
  ButtonShown(resetBtn.Get(), freeResetTimes > 0);
  ButtonShown(adsResetBtn.Get(), freeResetTimes <= 0);
}

// Disabling the second booster's button and showing the ice icon go together, so the two can't
// disagree.
void GameWindow::RefreshStopBtnState(bool enable) {
  if (auto* b = boosterBtn2.Get()) b->interactable = enable;
  SetActive(iceIcon, !enable);
}

void GameWindow::Pause() {
  GameSceneManager* g = GameSceneManager::Instance();
  if (!Playing()) return;
  Click();
  g->isGoing = false;
  ContextManager::Instance().Push(std::make_shared<ZantingViewContext>());
}

void GameWindow::ResetPos() {
  if (!Playing()) return;
  Click();
  // Counted down before RefreshBtnState, so using the last free reset swaps in the advertisement
  // button at once.
  --freeResetTimes;
  if (auto* c = GameController::Instance()) c->ResetPos();
  RefreshBtnState();
}

void GameWindow::AdsResetPos() {
  if (!Playing()) return;
  // Free resets stay untouched here; this count is what the win and fail events report.
  ++adsCount;
  if (auto* c = GameController::Instance()) c->ResetPos();
  RefreshBtnState();
}

void GameWindow::UseBooster1() {
  GameSceneManager* g = GameSceneManager::Instance();
  // Boosters act only while play runs, and the tip is not used twice at once.
  if (!Playing() || g->isUsingTip) return;
  Click();
  Booster* b = booster1.Get();
  Profile* p = tables::ProfileRow();
  if (!b || !p) return;
  if (b->count <= 0) {
    // With none left, the click opens the supply dialog instead. Its callback reads the count from
    // the profile again, since the dialog may have changed it.
    engine::Handle<Booster> bh(b);
    ContextManager::Instance().Push(std::make_shared<BoosterSupplyViewContext>(0, [bh] {
      if (Booster* x = bh.Get(); x && tables::ProfileRow()) x->RefreshCount(tables::ProfileRow()->TipsCount());
    }));
    return;
  }
  GameController* c = GameController::Instance();
  if (!c || c->ItemCountOnField() == 0) return;
  // Set before the merge starts so that a second click is turned away, and taken back if AutoMerge
  // refuses. After a successful start it stays set when this method returns.
  g->isUsingTip = true;
  if (!c->AutoMerge()) {
    g->isUsingTip = false;
    return;
  }
  // Charged only once the merge has started.
  p->SetTipsCount(p->TipsCount() - 1);
  b->RefreshCount(p->TipsCount());
  engine::log::Info("HUD: tip booster used; {} left", p->TipsCount());
}

void GameWindow::UseBooster2() {
  GameSceneManager* g = GameSceneManager::Instance();
  if (!Playing()) return;
  Click();
  Booster* b = booster2.Get();
  Profile* p = tables::ProfileRow();
  if (!b || !p) return;
  if (b->count <= 0) {
    engine::Handle<Booster> bh(b);
    ContextManager::Instance().Push(std::make_shared<BoosterSupplyViewContext>(1, [bh] {
      if (Booster* x = bh.Get(); x && tables::ProfileRow()) x->RefreshCount(tables::ProfileRow()->IceCount());
    }));
    return;
  }
  // A refusal leaves the count and the button as they were; the charge comes only after the freeze
  // was accepted.
  if (!g->IceTime()) return;
  p->SetIceCount(p->IceCount() - 1);
  b->RefreshCount(p->IceCount());
  RefreshStopBtnState(false);
}

void GameWindow::OnGameWin() {
  StopAllRoutines();
  isPioneerBoosterOver = !Global::usePioneerBooster2;
  Utility::LogEvent("reset_pos_ads", nlohmann::ordered_json{{"reset_pos_ads", adsCount}});
  Profile* p = tables::ProfileRow();
  GlobalConfigData* c = tables::ConfigRow();
  int stage = p ? p->StageCount() : 0;
  // Without a config row, or below the start level, the piggy bank dialog is skipped. Otherwise
  // its callback carries the chain on to RatingStep.
  if (!c || stage < c->piggyBankStartLevel) {
    RatingStep();
  } else {
    engine::Handle<GameWindow> self(this);
    ContextManager::Instance().Push(std::make_shared<ShowPigViewContext>([self] {
      if (GameWindow* w = self.Get()) w->RatingStep();
    }));
  }
}

void GameWindow::RatingStep() {
  engine::Handle<GameWindow> self(this);
  auto show = [self] {
    if (GameWindow* w = self.Get()) w->ShowWinView();
  };
  VERodo::RateManager::Instance().TryPopRateView(show);
  // Must come after the attempt above: no active window means no rating dialog opened, so the win
  // view is shown directly. If the attempt has already opened the win view, that window counts as
  // active and a second one isn't pushed.
  if (!ContextManager::Instance().HaveActiveWindow()) ShowWinView();
}

void GameWindow::ShowWinView() {
  Profile* p = tables::ProfileRow();
  int stage = p ? p->StageCount() : 0;
  // Stages 0 to 2 skip this and choose between the two point dialogs below.
  if (stage > 2) {
    ContextManager::Instance().Push(std::make_shared<SettlementViewContext>(star));
    return;
  }
  int r = tables::LevelRowOf(stage);
  ItemData* row = tables::ItemDataRow(r - 1);
  int points = row ? row->unlockPoint : 0;
  // The points of this level are added to those already unlocked: 70 + 30 reaches 100 and opens
  // the full dialog, 60 + 30 doesn't. A missing item row adds 0.
  if (p && p->UnlockedPoint() + points >= 100) ContextManager::Instance().Push(std::make_shared<PointFullViewContext>());
  else ContextManager::Instance().Push(std::make_shared<LevelClearViewContext>(false));
}

void GameWindow::OnGameOver() {
  Profile* p = tables::ProfileRow();
  bool isFree = p && p->RefreshAdsCount() > 0;
  ContextManager::Instance().Push(std::make_shared<TimeIsUpViewContext>(isFree, [] {
    // The manager is looked up when the player revives, not captured now, so one that has gone by
    // then is skipped.
    if (auto* g = GameSceneManager::Instance()) g->Revive();
  }));
}

void GameWindow::OnGameFail() {
  Utility::LogEvent("reset_pos_ads", nlohmann::ordered_json{{"reset_pos_ads", adsCount}});
  ContextManager::Instance().Push(std::make_shared<FailViewContext>());
}
