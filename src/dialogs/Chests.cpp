/*
 * Runs three dialogs that pay out or show rewards: a chest, the piggy bank, and the piggy bank
 * filling up. All of them read and write the single profile row, and leave by popping the
 * ContextManager. Profile changes are stored before the matching animation plays, so the
 * animations only show what has already happened. Coroutines hold a handle instead of a bare
 * pointer, because the view may be destroyed while they wait.
 */
#include "dialogs/Chests.h"

#include <algorithm>

#include "data/DaojuData.h"
#include "data/GlobalConfigData.h"
#include "data/Profile.h"
#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/Shop.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/ZQEventManager.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(BaoxiangClaimView)
PAIRFALL_COMPONENT(PigView)
PAIRFALL_COMPONENT(ShowPigView)

using dialogs::SetShown;
using dialogs::SetText;
using dialogs::Wire;

// Finds the parts by child name, so renaming "context" or "icon" in the layout leaves that part
// unset. A null object gives an empty RewardUI.
RewardUI RewardUI::From(engine::GameObject* g) {
  RewardUI ui;
  if (!g) return ui;
  ui.group = g;
  if (engine::GameObject* c = g->FindChild("context")) ui.context = c->GetComponent<engine::Text>();
  if (engine::GameObject* i = g->FindChild("icon")) ui.icon = i->GetComponent<engine::Image>();
  return ui;
}

namespace chest {

// Returns how many booster kinds are unlocked at stage s, testing from the highest row down, which
// relies on unlock levels that do not fall. With levels 5, 10, 15 and 20, stage 12 gives 2. A
// missing row counts as level 1 << 30, which keeps it locked.
int GetUnlockGift(int s) {
  auto level = [](int row) {
    DaojuData* d = tables::BoosterRow(row);
    return d ? d->unlockLevel : 1 << 30;
  };
  if (s > level(3)) return 4;
  if (s >= level(2)) return 3;
  if (s >= level(1)) return 2;
  if (s >= level(0)) return 1;
  return 0;
}

// The array order must match the type numbers that GetGift pays out, or the picture and the
// booster would differ. A type outside 0..3 gives an empty string.
std::string GiftSprite(int type) {
  static const char* kNames[] = {"Tips", "Ice", "Magnet", "Timer"};
  return type >= 0 && type < 4 ? std::string("Sprite/") + kNames[type] : std::string();
}

}  // namespace chest

// ---- chest

void BaoxiangClaimView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("coinTxt", coinTxt);
  v.Field("openBtn", openBtn);
  v.Field("claimBtn", claimBtn);
  v.Field("light", light);
  v.Field("chest", chest);
  v.Field("rewardGroup", rewardGroup);
  v.Field("giftUIs", giftUIs);
  v.Field("lightLocalY", lightLocalY);
}

void BaoxiangClaimView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  Wire(openBtn.Get(), this, &BaoxiangClaimView::Open);
  Wire(claimBtn.Get(), this, &BaoxiangClaimView::Close);
  Init(context);
}

// Resets the view to a closed chest and draws the rewards straight away, before the player opens
// it. A context that is null or of another type is treated as a level chest.
void BaoxiangClaimView::Init(const ContextPtr& context) {
  context_ = context;
  auto c = std::dynamic_pointer_cast<BaoxiangClaimViewContext>(context);
  isStar_ = c && c->isStar;
  opened_ = false;
  if (engine::Button* b = claimBtn.Get()) SetShown(b->gameObject(), false);
  SetShown(light.Get(), false);
  if (engine::GameObject* g = rewardGroup.Get()) {
    // FadeIn ends at once without a CanvasGroup, so one is added when the layout has none; alpha
    // starts at 0 for it to raise.
    auto* cg = g->GetComponent<engine::CanvasGroup>();
    if (!cg) cg = g->AddComponent<engine::CanvasGroup>();
    cg->alpha = 0;
  }
  SetShown(chest.Get(), true);
  if (engine::Button* b = openBtn.Get()) SetShown(b->gameObject(), true);
  Draw();
}

// Slot 0 holds coins, slots 1 and 2 one booster each, possibly of the same kind. With nothing
// unlocked, both fall back to type 0.
void BaoxiangClaimView::Draw() {
  Profile* p = tables::ProfileRow();
  rewards[0] = Reward(GiftType::Coin, engine::Random::Range(3, 31));
  int b = chest::GetUnlockGift(p ? p->StageCount() : 0);
  for (int k = 1; k <= 2; ++k) rewards[size_t(k)] = Reward(b > 0 ? engine::Random::Range(0, b) : 0, 1);
  // substr(7) cuts off "Sprite/". It would throw on the empty string GiftSprite returns for an
  // unknown type, so the drawn types must stay within 0..3.
  engine::log::Info("CHEST: {} chest draws {} coins, {} x{} and {} x{} ({} booster kinds)", isStar_ ? "star" : "level",
                    rewards[0].count, chest::GiftSprite(rewards[1].type).substr(7), rewards[1].count,
                    chest::GiftSprite(rewards[2].type).substr(7), rewards[2].count, b);
}

// The rewards are granted here, not by the claim button, which only closes the dialog. The opened_
// flag keeps a second tap from paying twice.
void BaoxiangClaimView::Open() {
  if (opened_) return;
  opened_ = true;
  dialogs::Click();
  if (engine::Button* b = claimBtn.Get()) SetShown(b->gameObject(), true);
  SetShown(light.Get(), true);
  SetShown(chest.Get(), false);
  if (engine::Button* b = openBtn.Get()) SetShown(b->gameObject(), false);
  InitReward();
  Claim();
  if (engine::GameObject* l = light.Get())
    tweens_.push_back(engine::Tween::LocalMoveY(l->transform(), lightLocalY, 0.5f).SetEase(engine::Ease::Linear));
  StartRoutine(FadeIn(engine::Handle<BaoxiangClaimView>(this)));
}

// Alpha grows by the frame time, so the fade takes about one second at any frame rate. The view
// and its group are looked up again after each wait, and the routine ends if either is gone.
engine::Routine BaoxiangClaimView::FadeIn(engine::Handle<BaoxiangClaimView> self) {
  while (true) {
    BaoxiangClaimView* v = self.Get();
    engine::GameObject* g = v ? v->rewardGroup.Get() : nullptr;
    auto* cg = g ? g->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!cg) co_return;
    cg->alpha = std::min(1.0f, cg->alpha + engine::Time::deltaTime());
    if (cg->alpha >= 1) co_return;
    co_await engine::NextFrame();
  }
}

// Reward k goes to UI slot k - 1, because the coins in slot 0 have their own text. A layout with
// fewer gift slots shows fewer rewards, yet Claim still pays all of them.
void BaoxiangClaimView::InitReward() {
  SetText(coinTxt.Get(), "+ " + std::to_string(rewards[0].count));
  for (size_t k = 1; k <= 2; ++k) {
    if (k - 1 >= giftUIs.size()) break;
    RewardUI ui = RewardUI::From(giftUIs[k - 1].Get());
    if (engine::Image* i = ui.icon.Get()) i->sprite = chest::GiftSprite(rewards[k].type);
    SetText(ui.context.Get(), "+" + std::to_string(rewards[k].count));
  }
}

// Also uses up the chest: a star chest sets the star count back to 0, a level chest moves on to
// the next one. A negative stored count is read as 0, so -1 becomes 1.
void BaoxiangClaimView::Claim() {
  for (const Reward& r : rewards) GetGift(r.type, r.count);
  Profile* p = tables::ProfileRow();
  if (!p) return;
  if (isStar_) p->SetStarCount(0);
  else p->SetUnlockedLevelChestCount(std::max(0, p->UnlockedLevelChestCount()) + 1);
  engine::log::Info("CHEST: {} chest claimed", isStar_ ? "star" : "level");
}

void BaoxiangClaimView::GetGift(int type, int count) {
  Profile* p = tables::ProfileRow();
  if (!p) return;
  switch (GiftType(type)) {
    case GiftType::Tips: p->SetTipsCount(p->TipsCount() + count); break;
    case GiftType::Ice: p->SetIceCount(p->IceCount() + count); break;
    case GiftType::Magnet: p->SetMagnetCount(p->MagnetCount() + count); break;
    case GiftType::Timer: p->SetTimeCount(p->TimeCount() + count); break;
    case GiftType::Coin: {
      // The coins are stored now; only the announcement waits. The earlier callback is captured by
      // value and called first, so wrapping it does not lose it.
      p->SetCoin(p->Coin() + count);
      // Announced when the dialog closes, after the play page's refresh.
      if (context_) {
        auto before = context_->closeCallback;
        context_->closeCallback = [before, count] {
          if (before) before();
          VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_CHANGED, count);
        };
      }
      break;
    }
    default: engine::log::Warn("CHEST: reward type {} grants nothing", type);
  }
}

void BaoxiangClaimView::Close() {
  dialogs::Click();
  ContextManager::Instance().Pop();
}

void BaoxiangClaimView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  context_.reset();
  DestroySelf();
}

// ---- piggy bank

float PigView::Fill(int count, int max) {
  // Guards the division: without a positive maximum the bar is empty.
  if (max <= 0) return 0;
  // 50 of 200 gives 0.25; a count above the maximum stays at a full bar.
  return std::clamp(float(count) / float(max), 0.0f, 1.0f);
}

void PigView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("buyBtn", buyBtn);
  v.Field("coinProgress", coinProgress);
  v.Field("currCoinTxt", currCoinTxt);
}

void PigView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  Refresh();
  Wire(closeBtn.Get(), this, &PigView::Close);
  Wire(buyBtn.Get(), this, &PigView::Buy);
  // Without an offer row there is nothing to grant, so the buy button is hidden.
  if (engine::Button* b = buyBtn.Get()) SetShown(b->gameObject(), shop::OfferRow(shop::kPiggyBundle) != nullptr);
}

// Runs on enter and again on resume, since the count may have changed while another view was on
// top. The text shows the stored count even above the maximum, while the bar stops at full.
void PigView::Refresh() {
  Profile* p = tables::ProfileRow();
  GlobalConfigData* c = tables::ConfigRow();
  int count = p ? std::max(0, p->PiggyBankCount()) : 0;
  int max = c ? c->piggyBankMax : 0;
  if (max <= 0) engine::log::Warn("PIGGY: piggyBankMax is {}; the bar stays empty", max);
  SetText(currCoinTxt.Get(), std::to_string(count));
  if (engine::Image* i = coinProgress.Get()) i->fillAmount = Fill(count, max);
}

void PigView::OnPause(const ContextPtr&) { gameObject()->SetActive(false); }
void PigView::OnResume(const ContextPtr&) {
  gameObject()->SetActive(true);
  Refresh();
}

void PigView::Buy() {
  shop::GrantBundle(shop::kPiggyBundle);
  Close();
}

void PigView::Close() {
  dialogs::Click();
  ContextManager::Instance().Pop();
}

void PigView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}

// ---- piggy bank filling after a win

int ShowPigView::StepCount(int own, int p, int max, int i) {
  // Each step shows its share of p, so the fifth shows the stored count (p / 5 per step would
  // end short of it, or stand still below 5).
  long long v = (long long)own + (long long)p * i / 5;
  // With own 10, p 7 and max 100 the steps show 11, 12, 14, 15 and 17. The product is computed in
  // long long so it cannot overflow, and clipping to max before the cast makes the result fit an
  // int.
  return int(std::min<long long>(v, max));
}

void ShowPigView::VisitFields(engine::FieldVisitor& v) {
  BaseView::VisitFields(v);
  v.Field("coinTxt", coinTxt);
  v.Field("coinView", coinView);
  v.Field("pig", pig);
}

// Stores the new count first and then only plays the filling, so a view that goes away early loses
// no coins. Each path starts a routine that ends in CloseSelf, because this view wires no close
// button.
void ShowPigView::OnEnter(const ContextPtr& context) {
  BaseView::OnEnter(context);
  context_ = context;
  closed_ = false;
  engine::Handle<ShowPigView> self(this);
  Profile* prof = tables::ProfileRow();
  GlobalConfigData* c = tables::ConfigRow();
  int max = c ? c->piggyBankMax : 0;
  int p = c ? c->piggyCoinCountPerLever : 0;
  engine::SkeletonAnimation* anim = pig.Get();
  // A missing config row leaves both numbers at 0 and lands here as well. The close is put off to
  // the next frame, so the pop does not happen inside OnEnter.
  if (!prof || max <= 0 || p <= 0) {
    engine::log::Error("PIGGY: piggyBankMax {} and piggyCoinCountPerLever {} must be above 0; no filling", max, p);
    StartRoutine(CloseLater(self, 0));
    return;
  }
  int own = std::max(0, prof->PiggyBankCount());
  SetText(coinTxt.Get(), std::to_string(std::min(own, max)));
  if (own < max) {
    if (!anim || !anim->SetAnimation(3, "work", true)) {
      engine::log::Error("PIGGY: the pig has no clip \"work\"; no filling shown");
      // The coins are credited even when the clip is missing; only the show is skipped.
      prof->SetPiggyBankCount(std::min(own + p, max));
      StartRoutine(CloseLater(self, 0));
      return;
    }
    prof->SetPiggyBankCount(std::min(own + p, max));
    engine::log::Info("PIGGY: filling {} -> {} of {}", own, prof->PiggyBankCount(), max);
    // Passes the count from before the credit, so the steps run from the old number up to the
    // stored one.
    StartRoutine(Filling(self, own, p, max));
  } else {
    engine::log::Info("PIGGY: full ({} of {})", own, max);
    if (!anim || !anim->SetAnimation(1, "full", true)) engine::log::Error("PIGGY: the pig has no clip \"full\"");
    SetText(coinTxt.Get(), std::to_string(max));
    // The 1.5 s pause is there to show the clip; without it the view closes on the next frame.
    StartRoutine(CloseLater(self, anim && anim->HasAnimation("full") ? 1.5f : 0.0f));
  }
}

// Five steps of 0.2 s and a final 1.5 s make about 2.5 s in all. The handle is resolved after
// every wait, and the routine stops if the view is gone.
engine::Routine ShowPigView::Filling(engine::Handle<ShowPigView> self, int own, int p, int max) {
  for (int i = 1; i <= 5; ++i) {
    co_await engine::Seconds(0.2);
    ShowPigView* v = self.Get();
    if (!v) co_return;
    int shown = StepCount(own, p, max, i);
    SetText(v->coinTxt.Get(), std::to_string(shown));
    engine::log::Info("PIGGY: count {}", shown);
    if (engine::GameObject* g = v->coinView.Get()) engine::Tween::ShakeScale(g->transform(), 0.2f, 0.1f, 10, 90);
  }
  co_await engine::Seconds(1.5);
  if (ShowPigView* v = self.Get()) v->CloseSelf();
}

// Waits at least one frame even for 0 seconds, so callers can start it from OnEnter.
engine::Routine ShowPigView::CloseLater(engine::Handle<ShowPigView> self, float seconds) {
  if (seconds > 0) co_await engine::Seconds(seconds);
  else co_await engine::NextFrame();
  if (ShowPigView* v = self.Get()) v->CloseSelf();
}

// The flag is set before the pop, so a repeated call cannot pop a second view.
void ShowPigView::CloseSelf() {
  if (closed_) return;
  closed_ = true;
  // Only this view's own context: something pushed over it stays.
  if (ContextManager::Instance().PeekOrNull() == context_) ContextManager::Instance().Pop();
  else engine::log::Warn("PIGGY: the filling is not the top view; left open");
}

void ShowPigView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  context_.reset();
  DestroySelf();
}
