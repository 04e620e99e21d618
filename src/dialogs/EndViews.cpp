/*
 * Runs the dialogs that interrupt or end a level: level lost, pause and time up. Their buttons act
 * through weak handles set up in OnEnter, and OnExit destroys the view. The time-up dialog holds
 * the most state: closed_ lets only one of giving up, paid revive and free revive take effect, and
 * the revive callback runs after the dialog is popped. Its ten-coin video pays into the profile at
 * once, while the flying coins and the running counter are only show.
 */
#include <algorithm>

#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/ResultViews.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "frame/ZQEventManager.h"
#include "home/state/Global.h"
#include "hud/FlyCoinController.h"
#include "match/FieldPhysics.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "services/ButtonAds.h"
#include "services/UtilityAnalytics.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(FailView)
PAIRFALL_COMPONENT(TimeIsUpView)
PAIRFALL_COMPONENT(ZantingView)

using dialogs::Wire;

namespace {
// Shared by the lost and pause dialogs; neither pops itself here, the new dialog is pushed over
// them.
void Replay() {
  if (dialogs::CurtainUp()) return;
  dialogs::Click();
  ContextManager::Instance().Push(std::make_shared<DengjiViewContext>());
}

ButtonAds* AdsOn(engine::Button* b) {
  if (!b) return nullptr;
  auto* ads = b->gameObject()->GetComponent<ButtonAds>();
  // Reuses a ButtonAds already on the button, so repeated calls do not stack components.
  return ads ? ads : b->gameObject()->AddComponent<ButtonAds>();
}
}  // namespace

// ---- Level lost ----

void FailView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("replayBtn", replayBtn);
  v.Field("homeBtn", homeBtn);
}

void FailView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  Wire(replayBtn.Get(), this, &FailView::ReplayGame);
  Wire(homeBtn.Get(), this, &FailView::GoHome);
}

void FailView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}

void FailView::ReplayGame() { Replay(); }

void FailView::GoHome() {
  if (dialogs::CurtainUp()) return;
  dialogs::Click();
  dialogs::RequestEndInterstitial("level lost");
  dialogs::GoHome(true);
}

// ---- Pause ----

void ZantingView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("replayBtn", replayBtn);
  v.Field("homeBtn", homeBtn);
}

void ZantingView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  Wire(closeBtn.Get(), this, &ZantingView::Close);
  Wire(replayBtn.Get(), this, &ZantingView::ReplayGame);
  Wire(homeBtn.Get(), this, &ZantingView::GoHome);
}

void ZantingView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}

void ZantingView::Close() {
  if (dialogs::CurtainUp()) return;
  dialogs::Click();
  // A level that ended under the pause (a merge still scoring) stays ended.
  if (GameSceneManager* g = dialogs::RunningLevel()) g->SetGoing(true);
  ContextManager::Instance().Pop();
}

void ZantingView::ReplayGame() { Replay(); }

void ZantingView::GoHome() {
  if (dialogs::CurtainUp()) return;
  dialogs::Click();
  dialogs::RequestEndInterstitial("pause");
  dialogs::GoHome(false);
}

// ---- Time up ----

void TimeIsUpView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("reviveBtn", reviveBtn);
  v.Field("videoBtn", videoBtn);
  v.Field("getCoinBtn", getCoinBtn);
  v.Field("freeTag", freeTag);
  v.Field("bottomArea", bottomArea);
  v.Field("moneyPrefab", moneyPrefab);
  v.Field("coinIcon", coinIcon);
  v.Field("coinTxt", coinTxt);
  v.Field("videoTxt", videoTxt);
}

void TimeIsUpView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  Wire(closeBtn.Get(), this, &TimeIsUpView::Close);
  Wire(reviveBtn.Get(), this, &TimeIsUpView::Revive);
  engine::Handle<TimeIsUpView> self(this);
  // The two video buttons hand their action to ButtonAds instead of Wire. The weak handle turns a
  // callback that arrives after the dialog is gone into a no-op.
  if (ButtonAds* a = AdsOn(getCoinBtn.Get())) a->Init([self] { if (auto* v = self.Get()) v->GetCoin(); }, nullptr);
  if (ButtonAds* a = AdsOn(videoBtn.Get())) a->Init([self] { if (auto* v = self.Get()) v->FreeRevive(); }, nullptr);
  auto c = std::dynamic_pointer_cast<TimeIsUpViewContext>(context);
  isFree = c && c->isFree;
  // Empty without a matching context; reviving then just closes the dialog.
  revive_ = c ? c->revive : nullptr;
  dialogs::SetShown(freeTag.Get(), isFree);
  if (auto* b = videoBtn.Get()) b->gameObject()->SetActive(isFree);
  if (auto* b = reviveBtn.Get()) b->gameObject()->SetActive(!isFree);
  dialogs::SetShown(bottomArea.Get(), !isFree);
  // Hides the text's parent object, so the whole coin counter goes and not just the number.
  if (engine::Text* t = coinTxt.Get()) dialogs::SetShown(t->gameObject()->GetParent(), !isFree);
  // In free mode the balance and the ten-coin button are hidden, so they are not filled in;
  // OnResume skips them too.
  if (!isFree) {
    Profile* p = tables::ProfileRow();
    dialogs::SetText(coinTxt.Get(), std::to_string(p ? p->Coin() : 0));
    RefreshCoinButton();
  }
}

void TimeIsUpView::RefreshCoinButton() {
  Profile* p = tables::ProfileRow();
  int left = p ? std::max(0, p->TenGoldTimesRemain()) : 0;
  dialogs::SetText(videoTxt.Get(), std::to_string(left));
  // This only disables the button; GetCoin checks the remaining uses again before paying.
  if (auto* b = getCoinBtn.Get()) b->interactable = left > 0;
}

void TimeIsUpView::OnResume(const ContextPtr&) {
  // Coins may have changed while another dialog was on top, so the balance is read again unless it
  // is hidden or the dialog is already closing.
  if (isFree || closed_) return;
  Profile* p = tables::ProfileRow();
  dialogs::SetText(coinTxt.Get(), std::to_string(p ? p->Coin() : 0));
  RefreshCoinButton();
}

void TimeIsUpView::OnExit(const ContextPtr& context) {
  // Counts the free revives and ten-coin videos taken in this dialog. It is sent on every exit,
  // also when it is 0.
  Utility::LogEvent("timeup_ads", nlohmann::ordered_json{{"timeup_ads", adsCount}});
  BaseView::OnExit(context);
  DestroySelf();
}

void TimeIsUpView::Close() {
  if (dialogs::CurtainUp() || closed_) return;
  closed_ = true;
  // Popped before GameFail, so whatever the failure brings up does not find this dialog still on
  // the stack.
  ContextManager::Instance().Pop();
  if (GameSceneManager* g = dialogs::RunningLevel()) g->GameFail();
}

void TimeIsUpView::Revive() {
  if (dialogs::CurtainUp() || closed_) return;
  dialogs::Click();
  Profile* p = tables::ProfileRow();
  // A balance equal to the price is enough. When it falls short closed_ stays false, so the dialog
  // remains usable and the player can earn coins and try again.
  if (!p || p->Coin() < kRevivePrice) {
    VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_NOT_ENOUGH);
    return;
  }
  closed_ = true;
  p->SetCoin(p->Coin() - kRevivePrice);
  // Copied to a local because the pop may tear this view down, after which revive_ must not be
  // read.
  auto revive = revive_;
  ContextManager::Instance().Pop();
  if (revive) revive();
}

void TimeIsUpView::FreeRevive() {
  if (closed_) return;
  closed_ = true;
  // Takes one from the stored video count, which never drops below 0 here.
  if (Profile* p = tables::ProfileRow()) p->SetRefreshAdsCount(std::max(0, p->RefreshAdsCount() - 1));
  ++adsCount;
  auto revive = revive_;
  ContextManager::Instance().Pop();
  if (revive) revive();
}

void TimeIsUpView::GetCoin() {
  Profile* p = tables::ProfileRow();
  if (closed_ || !p) return;
  // As in the shop: the ten-coin video pays only while it has uses left.
  if (p->TenGoldTimesRemain() <= 0) {
    engine::log::Info("DIALOGS: no ten-coin videos left; nothing paid");
    RefreshCoinButton();
    return;
  }
  dialogs::Click();
  p->SetTenGoldTimesRemain(p->TenGoldTimesRemain() - 1);
  ++adsCount;
  // The balance before the reward, from which the counter starts: with 35 coins and a reward of 10
  // it runs from 35 to 45.
  Global::currCoin = p->Coin();
  if (!coinTemplate_.IsAlive()) {
    // Made once and kept inactive as the pattern for the flying coins; later payouts reuse it.
    engine::GameObject* t = engine::Resources::Instantiate(moneyPrefab, gameObject());
    if (t) t->SetActive(false);
    coinTemplate_ = t;
    if (!t) engine::log::Error("DIALOGS: no coin icon template {}; the coins do not fly", moneyPrefab);
  }
  glm::vec3 base(0);
  engine::GameObject* canvas = UIManager::Instance().Canvas();
  GameController* gc = GameController::Instance();
  if (canvas) {
    // From the field's magnet point; where this layout puts it off screen, from the button.
    glm::vec2 s(-1);
    // The initial -1 counts as off screen, so a missing controller or magnet point also falls back
    // to the button.
    if (gc && gc->magent.Get()) s = field::WorldToScreen(gc->magent.Get()->transform().position());
    bool onScreen = s.x >= 0 && s.y >= 0 && s.x <= engine::Screen::width() && s.y <= engine::Screen::height();
    if (!onScreen && getCoinBtn.Get()) s = glm::vec2(getCoinBtn.Get()->transform().position());
    // Turns the screen point into the canvas's local space and flattens it, as the coins start
    // from a canvas position.
    base = canvas->transform().InverseTransformPoint(glm::vec3(s, 0));
    base.z = 0;
  }
  int from = Global::currCoin;
  engine::Handle<TimeIsUpView> self(this);
  FlyCoinController::Instance().FlyCoin(coinTemplate_.Get(), base, coinIcon.Get(), kCoinReward, 50, 0.3f, 1.0f, true,
                                        0.1f, [self, from] {
                                          // By the time this runs the dialog may be closed or
                                          // hidden under another one. The count is then skipped,
                                          // and OnResume shows the right balance later.
                                          if (TimeIsUpView* v = self.Get(); v && v->gameObject()->activeInHierarchy())
                                            v->StartRoutine(v->CountCoins(from, from + kCoinReward));
                                        });
  // Paid without waiting for the coins to land, so closing the dialog during the flight costs the
  // player nothing.
  p->SetCoin(p->Coin() + kCoinReward);
  VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_CHANGED, kCoinReward);
  RefreshCoinButton();
}

engine::Routine TimeIsUpView::CountCoins(int from, int to) {
  double elapsed = 0;
  while (elapsed < 0.5) {
    elapsed += engine::Time::deltaTime();
    double k = std::min(1.0, elapsed / 0.5);
    dialogs::SetText(coinTxt.Get(), std::to_string(static_cast<int>(from + (to - from) * k)));
    co_await engine::NextFrame();
  }
  // Ends on the stored balance rather than on the target, since another payout may have come in
  // during the half second of counting.
  Profile* p = tables::ProfileRow();
  dialogs::SetText(coinTxt.Get(), std::to_string(p ? p->Coin() : to));
  co_await engine::Seconds(0.5);
}
