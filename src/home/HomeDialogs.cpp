/*
 * Fills the home screen's dialogs, wires their buttons and closes them. Each view that takes data
 * casts the context it is given to its own type; with another or no context it keeps the
 * template's text and has no callback. Buttons close a dialog by popping it from ContextManager,
 * and its OnExit then destroys the view. A callback that must run after the pop is therefore
 * copied out of the view first.
 */
#include "home/HomeDialogs.h"

#include <cmath>

#include "data/Profile.h"
#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "frame/ZQEventManager.h"
#include "home/HomeRules.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "services/AudioManager.h"
#include "services/ButtonAds.h"
#include "services/LTLocalization.h"
#include "services/RateManager.h"
#include "services/Utility.h"
#include "services/ZQText.h"
#include "services/UtilityAnalytics.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(GetMoreLivesView)
PAIRFALL_COMPONENT(SettingView)
PAIRFALL_COMPONENT(NickView)
PAIRFALL_COMPONENT(SureView)
PAIRFALL_COMPONENT(ServerErrorView)
PAIRFALL_COMPONENT(SimpleDialogView)

namespace {

using dialogs::Click;
using dialogs::Wire;

// A reference the template leaves empty is skipped, so a dialog with a missing part still opens.
void Shown(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

// A text the code gives a label whose template text is translated: the translation must not
// replace it when the label starts.
void SetOwnText(engine::Text* t, const std::string& s) {
  if (!t) return;
  if (auto* z = t->gameObject()->GetComponent<VERodo::ZQText>()) z->SetEnabled(false);
  t->SetText(s);
}

}  // namespace

// ---- lives dialog

void GetMoreLivesView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("buyBtn", buyBtn);
  v.Field("adsBtn", adsBtn);
  v.Field("currLifeTxt", currLifeTxt);
  v.Field("remainTimeTxt", remainTimeTxt);
  v.Field("buyPriceTxt", buyPriceTxt);
  v.Field("buyCountTxt", buyCountTxt);
}

// Prepares the dialog in one pass: buttons first, then the callback, the labels and last the
// countdown. The ad button, price and countdown are each left out when their component,
// configuration row or timer is absent.
void GetMoreLivesView::OnEnter(const ContextPtr& context) {
  BounceInOutView::OnEnter(context);
  Wire(closeBtn.Get(), this, &GetMoreLivesView::Close);
  Wire(buyBtn.Get(), this, &GetMoreLivesView::BuyLife);
  // The ad callback may arrive after the dialog has closed; through the handle it then does
  // nothing.
  engine::Handle<GetMoreLivesView> self(this);
  if (ButtonAds* a = adsBtn.Get())
    a->Init([self] {
      if (GetMoreLivesView* v = self.Get()) v->FreeLife();
    }, nullptr);
  auto* c = dynamic_cast<GetMoreLivesViewContext*>(context.get());
  // Assigned in both cases, so a callback from an earlier opening cannot linger.
  getLife = c ? c->getLife : nullptr;
  bool onlyFree = c && c->isOnlyFree;
  // With isOnlyFree the buy button is hidden and the video is the one way to a life.
  if (engine::Button* b = buyBtn.Get()) Shown(b->gameObject(), !onlyFree);
  Profile* p = tables::ProfileRow();
  SetText(currLifeTxt.Get(), std::to_string(p ? std::max(0, p->Energy()) : 0));
  // Clamped at zero just as home::BuyLives does, so the price and count shown are those used in
  // the purchase.
  if (GlobalConfigData* cfg = tables::ConfigRow()) {
    SetText(buyPriceTxt.Get(), std::to_string(std::max(0, cfg->inGameLivePrice)));
    SetText(buyCountTxt.Get(), "+" + std::to_string(std::max(0, cfg->inGameLiveCount)));
  }
  float remain = 0;
  if (ClaimTimerObject* t = ClaimTimerHelper::Instance().GetClaimTimer("energy")) remain = float(t->GetTimeToClaim());
  // Rounded up, so 59.2 seconds left are shown as 60 and a started second still counts.
  SetText(remainTimeTxt.Get(), Global::GetFormatTime(int(std::ceil(remain))));
  StartRoutine(Countdown(self, remain));
}

// Counts its own copy of the remaining time down by the frame time and does not read the timer
// again. It works through a handle because the view can be destroyed between two frames; the
// routine then ends.
engine::Routine GetMoreLivesView::Countdown(engine::Handle<GetMoreLivesView> self, float remain) {
  while (remain > 0) {
    GetMoreLivesView* v = self.Get();
    if (!v) co_return;
    SetText(v->remainTimeTxt.Get(), Global::GetFormatTime(int(std::ceil(remain))));
    remain -= engine::Time::deltaTime();
    // One step per frame; without this wait the loop would run through the whole time at once.
    co_await engine::EndOfFrame();
  }
  // Stops at zero: the label keeps its last value and nothing restarts while the dialog stays.
}

// home::BuyLives checks the coins and moves both balances, so a false result means nothing was
// taken. It is also false when the profile or the configuration is missing, and that case takes
// the same way to the shop.
void GetMoreLivesView::BuyLife() {
  Click();
  if (!home::BuyLives()) {
    engine::log::Info("HOME: not enough coins for lives; to the shop");
    // Popped before the event, so a listener that opens another view does not have it removed by
    // this pop.
    ContextManager::Instance().Pop();
    VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_NOT_ENOUGH);
    return;
  }
  // A copy, because the pop leads to OnExit, which destroys the view and its getLife.
  auto cb = getLife;
  ContextManager::Instance().Pop();
  if (cb) cb();
}

// Runs when the ad button reports back. It credits one life without touching the coins, then
// closes and calls back just as a purchase does.
void GetMoreLivesView::FreeLife() {
  Click();
  // Counted before the pop, because OnExit reports the number.
  ++adsCount;
  if (Profile* p = tables::ProfileRow()) {
    p->SetEnergy(p->Energy() + 1);
    engine::log::Info("HOME: 1 life credited for a video, energy {}", p->Energy());
  }
  auto cb = getLife;
  ContextManager::Instance().Pop();
  if (cb) cb();
}

void GetMoreLivesView::Close() {
  Click();
  ContextManager::Instance().Pop();
}

void GetMoreLivesView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  // Sent on every exit, with 0 when no video was credited.
  Utility::LogEvent("get_more_lives_ads", nlohmann::ordered_json{{"get_more_lives_ads", adsCount}});
  DestroySelf();
}

// ---- settings

void SettingView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("m_Sound", m_Sound);
  v.Field("m_Vibrate", m_Vibrate);
  v.Field("m_Close", m_Close);
  v.Field("m_Evaluate", m_Evaluate);
  v.Field("m_Privacy", m_Privacy);
  v.Field("m_Usage", m_Usage);
  v.Field("soundOnRoot", soundOnRoot);
  v.Field("soundOffRoot", soundOffRoot);
  v.Field("vibrateOnRoot", vibrateOnRoot);
  v.Field("vibrateOffRoot", vibrateOffRoot);
  v.Field("rateOnRoot", rateOnRoot);
  v.Field("rateOffRoot", rateOffRoot);
  v.Field("m_Uuid", m_Uuid);
  v.Field("m_Version", m_Version);
}

// Shows exactly one of the two roots. Without an audio manager the sound counts as off.
void SettingView::RefreshSound() {
  auto* a = VERodo::AudioManager::Instance();
  bool on = a && a->SoundStatus();
  Shown(soundOnRoot.Get(), on);
  Shown(soundOffRoot.Get(), !on);
}

// The vibration setting is kept by the audio manager too, so it follows the same rule as the
// sound.
void SettingView::RefreshVibrate() {
  auto* a = VERodo::AudioManager::Instance();
  bool on = a && a->VibrateStatus();
  Shown(vibrateOnRoot.Get(), on);
  Shown(vibrateOffRoot.Get(), !on);
}

void SettingView::RefreshRate() {
  bool allow = VERodo::RateManager::Instance().AllowRate();
  Shown(rateOnRoot.Get(), allow);
  Shown(rateOffRoot.Get(), !allow);
}

// Sets the labels and connects each button. The switches hold no state of their own: a tap changes
// the service, and the matching Refresh method reads the result back.
void SettingView::InitOnce(const ContextPtr&) {
  engine::Handle<SettingView> self(this);
  RefreshSound();
  if (engine::Button* b = m_Sound.Get()) {
    // Old listeners go first. Two copies of this toggle would turn the sound off and on again in
    // one tap.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      Click();
      if (auto* a = VERodo::AudioManager::Instance()) {
        a->SetSoundStatus(!a->SoundStatus());
        engine::log::Info("HOME: sound {}", a->SoundStatus() ? "on" : "off");
      }
      // The setting has changed by now even if the view is gone; only the redraw needs the view.
      if (SettingView* v = self.Get()) v->RefreshSound();
    });
  }
  RefreshVibrate();
  if (engine::Button* b = m_Vibrate.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      Click();
      if (auto* a = VERodo::AudioManager::Instance()) a->SetVibrateStatus(!a->VibrateStatus());
      if (SettingView* v = self.Get()) v->RefreshVibrate();
    });
  }
  if (engine::Button* b = m_Close.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([] {
      Click();
      ContextManager::Instance().Pop();
    });
  }
  if (engine::Button* b = m_Privacy.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([] {
      Click();
      Utility::PrivacyPolicy();
    });
  }
  if (engine::Button* b = m_Usage.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([] {
      Click();
      Utility::TermOfUse();
    });
  }
  RefreshRate();
  if (engine::Button* b = m_Evaluate.Get()) {
    b->onClick.RemoveAllListeners();
    // The rating dialog is pushed on top of this one, which is why OnResume refreshes the rating
    // state.
    b->onClick.AddListener([] { ContextManager::Instance().Push(std::make_shared<RateViewContext>(nullptr)); });
  } else {
    engine::log::Error("HOME: the settings template has no rating button (m_Evaluate)");
  }
  if (Profile* p = tables::ProfileRow()) {
    // Both "0" and an empty id mean that none was assigned. The new id is stored in the profile,
    // so later openings show the same one.
    if (p->UserId() == "0" || p->UserId().empty()) {
      p->SetUserId(home::NewUserId());
      engine::log::Info("HOME: player id {} assigned", p->UserId());
    }
    SetText(m_Uuid.Get(), p->UserId());
  }
  SetText(m_Version.Get(), engine::Device::Version());
}

// Hides the view without destroying it, so its listeners and labels are still there when OnResume
// shows it again.
void SettingView::OnPause(const ContextPtr&) { gameObject()->SetActive(false); }

void SettingView::OnResume(const ContextPtr&) {
  gameObject()->SetActive(true);
  RefreshRate();  // the rating dialog may have changed it
}

void SettingView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}

// ---- nickname prompt

void NickView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("doneBtn", doneBtn);
  v.Field("inputField", inputField);
}

void NickView::OnEnter(const ContextPtr& context) {
  BounceInOutView::OnEnter(context);
  Wire(closeBtn.Get(), this, &NickView::Close);
  Wire(doneBtn.Get(), this, &NickView::Done);
  auto* c = dynamic_cast<NickViewContext*>(context.get());
  // May be empty; Close checks before calling it.
  onfinish = c ? c->onfinish : nullptr;
  if (engine::InputField* f = inputField.Get()) {
    // Limits the typing only. CleanNickname applies the same limit again, counted in code points
    // after cleaning.
    f->characterLimit = home::kMaxNickLength;
    f->ActivateInputField();
  }
}

void NickView::Done() {
  // Without an input field the name is empty, which CleanNickname refuses: the toast appears and
  // the prompt stays open.
  engine::InputField* f = inputField.Get();
  auto name = home::CleanNickname(f ? f->text : std::string());
  if (!name) {
    Utility::MakeToast("请输入英文或数字");
    return;
  }
  // The name first: the callback (a social page) shows it.
  if (Profile* p = tables::ProfileRow()) p->SetPlayerName(*name);
  engine::log::Info("HOME: player named \"{}\"", *name);
  Close();
}

// Both buttons end here, so onfinish means that the prompt is over, not that a name was given. It
// runs before the pop, while the prompt is still on the stack.
void NickView::Close() {
  auto cb = onfinish;
  // Cleared before the call, so a second Close cannot run the callback again.
  onfinish = nullptr;
  if (cb) cb();
  Click();
  ContextManager::Instance().Pop();
}

void NickView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}

// ---- confirmation

void SureView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("yesBtn", yesBtn);
  v.Field("noBtn", noBtn);
  v.Field("context", context);
}

void SureView::OnEnter(const ContextPtr& ctx) {
  BounceInOutView::OnEnter(ctx);
  Wire(yesBtn.Get(), this, &SureView::Sure);
  Wire(noBtn.Get(), this, &SureView::Close);
  auto* c = dynamic_cast<SureViewContext*>(ctx.get());
  // Two different things share a name here: context is the label on this view, c->context the
  // message to put in it. An empty message leaves the template's translated text.
  if (c && !c->context.empty()) SetOwnText(context.Get(), c->context);
  finish = c ? c->callback : nullptr;
}

// The copy outlives the view that Close gives up. Calling it after the pop lets it open a dialog
// of its own, which the pop would otherwise remove.
void SureView::Sure() {
  auto cb = finish;
  Close();
  if (cb) cb();
}

// Answers no when reached from noBtn: finish is not called.
void SureView::Close() {
  Click();
  ContextManager::Instance().Pop();
}

void SureView::OnExit(const ContextPtr& ctx) {
  BaseView::OnExit(ctx);
  DestroySelf();
}

// ---- no network

void ServerErrorView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
}

// Takes nothing from the context; the single button just closes the notice.
void ServerErrorView::OnEnter(const ContextPtr& context) {
  BounceInOutView::OnEnter(context);
  if (engine::Button* b = closeBtn.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([] {
      Click();
      ContextManager::Instance().Pop();
    });
  }
}

void ServerErrorView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}

// ---- quit question

void SimpleDialogView::VisitFields(engine::FieldVisitor& v) {
  BaseView::VisitFields(v);
  v.Field("okBtn", okBtn);
  v.Field("cancelBtn", cancelBtn);
  v.Field("messageText", messageText);
}

// Makes the view findable through Instance() for as long as it exists.
void SimpleDialogView::Awake() { instance_ = this; }

void SimpleDialogView::OnDestroy() {
  // A newer question may have registered itself already; only the view's own entry is cleared.
  if (instance_.Id() == Id()) instance_.Reset();
}

void SimpleDialogView::InitOnce(const ContextPtr& context) {
  auto* c = dynamic_cast<SimpleDialogViewContext*>(context.get());
  if (c && !c->message.empty()) SetOwnText(messageText.Get(), c->message);
  // Copied into the listener below, so the answer does not depend on the context staying alive.
  std::function<void()> ok = c ? c->okCallback : nullptr;
  if (engine::Button* b = okBtn.Get()) {
    b->onClick.RemoveAllListeners();
    // Confirming does not pop the dialog; what follows is left to the callback.
    b->onClick.AddListener([ok] {
      Click();
      engine::log::Info("HOME: quit confirmed");
      if (ok) ok();
    });
  }
  if (engine::Button* b = cancelBtn.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([] { ContextManager::Instance().Pop(); });
  }
}

void SimpleDialogView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}
