/*
 * Fills the home screen's shop page and pays out two coin gifts: the timed free coins and the
 * coins for a watched video. Init has to run first, because Update and OnDestroy return at once
 * until it has set inited_. It reads the shop rows and the timer and wires the buttons; after that
 * Update polls the timer every frame, and the button handlers pay and redraw. Videos that paid are
 * counted and reported as one event when the page is destroyed.
 */
#include "home/ShopPageView.h"

#include <algorithm>

#include "data/Profile.h"
#include "data/Rows.h"
#include "data/ShopData.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/Shop.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/ZQEventManager.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "services/ButtonAds.h"
#include "services/PluginManager.h"
#include "services/UtilityAnalytics.h"

PAIRFALL_COMPONENT(ShopPageView)

using dialogs::SetShown;
using dialogs::SetText;

void ShopPageView::VisitFields(engine::FieldVisitor& v) {
  v.Field("giftBundles", giftBundles);
  v.Field("coinBundles", coinBundles);
  v.Field("seasonalGiftBundles", seasonalGiftBundles);
  v.Field("NoAdsBtn", NoAdsBtn);
  v.Field("freeBtn", freeBtn);
  v.Field("adsBtn", adsBtn);
  v.Field("adsTxt", adsTxt);
  v.Field("adsCoinTxt", adsCoinTxt);
  v.Field("freeTxt", freeTxt);
  v.Field("freeCoinTxt", freeCoinTxt);
}

void ShopPageView::Init() {
  inited_ = true;
  // The page picks its offer only here; the level's shop picks it at every refresh.
  shop::ShowSeasonal(seasonalGiftBundles, true);
  seasonal_ = shop::Widgets<SeasonalGiftBundle>(seasonalGiftBundles);
  shop::InitAll(giftBundles, coinBundles);
  freeTime = ClaimTimerHelper::Instance().GetClaimTimer("free_gold");
  ShopData* freeRow = shop::ShopRow("0");
  // A missing row leaves the amount at 0, which FreeCoin refuses to pay.
  freeCoin_ = freeRow ? freeRow->coin : 0;
  SetText(freeCoinTxt.Get(), std::to_string(freeCoin_));
  if (engine::Button* b = freeBtn.Get()) {
    // A timer can exist without a row, so both are tested here, and again in RefreshFreeUI and
    // FreeCoin.
    bool usable = freeRow && freeTime && freeTime->ClaimTimerDataRow();
    if (!usable) engine::log::Error("SHOP: free coins need shop row \"0\" and the \"free_gold\" timer; button hidden");
    SetShown(b->gameObject(), usable);
  }
  ShopData* adsRow = shop::ShopRow("1");
  adsCoin = adsRow ? adsRow->coin : 0;
  if (engine::Button* b = adsBtn.Get(); b && !adsRow) {
    engine::log::Error("SHOP: video coins need shop row \"1\"; button hidden");
    SetShown(b->gameObject(), false);
  }
  RefreshAdsUI();
  dialogs::Wire(NoAdsBtn.Get(), this, &ShopPageView::BuyNoAds);
  if (engine::Button* b = NoAdsBtn.Get())
    SetShown(b->gameObject(), !PluginManager::Instance().AdsDisable() && shop::OfferRow(shop::kNoAdsBundle));
  dialogs::Wire(freeBtn.Get(), this, &ShopPageView::FreeCoin);
  engine::Handle<ShopPageView> self(this);
  // The callback holds a handle instead of this, so a video that ends after the page is gone finds
  // null and does nothing.
  if (ButtonAds* a = shop::AdsButton(adsBtn.Get())) a->Init([self] { if (ShopPageView* v = self.Get()) v->AdsCoin(); }, nullptr);
  RefreshFreeUI();
}

void ShopPageView::Update() {
  if (!inited_) return;
  RefreshFreeUI();
  for (SeasonalGiftBundle* s : seasonal_) s->RefreshTime();
  // An offer that removes ads too (bought here or in its own dialog) retires the no-ads button.
  if (engine::Button* b = NoAdsBtn.Get(); b && PluginManager::Instance().AdsDisable()) SetShown(b->gameObject(), false);
}

void ShopPageView::RefreshFreeUI() {
  if (!freeTime || !freeTime->ClaimTimerDataRow()) return;
  bool due = freeTime->IsReady();
  std::string s = due ? std::string("Get") : Global::GetFormatTime(freeTime->GetTimeToClaim());
  // This runs every frame, so the text is set only when the string differs, about once a second
  // during a countdown.
  if (engine::Text* t = freeTxt.Get(); t && t->text != s) t->SetText(s);
  if (engine::Button* b = freeBtn.Get()) b->interactable = due;
}

void ShopPageView::RefreshAdsUI() {
  shop::RefreshAdsUI(adsTxt.Get(), adsCoinTxt.Get(), adsBtn.Get(), adsCoin);
}

void ShopPageView::FreeCoin() {
  dialogs::Click();
  Profile* p = tables::ProfileRow();
  if (!p || !freeTime || !freeTime->ClaimTimerDataRow() || freeCoin_ <= 0) return;
  // Tested again at the tap, because the button's state dates from the last refresh.
  if (!freeTime->IsReady()) {
    engine::log::Info("SHOP: free coins not due for {} s; nothing paid", freeTime->GetTimeToClaim());
    RefreshFreeUI();
    return;
  }
  p->SetCoin(p->Coin() + freeCoin_);
  // Starting a new period is what stops a second tap at the IsReady test above; without it each
  // tap would pay.
  freeTime->Claim();
  engine::log::Info("SHOP: free coins: {}", freeCoin_);
  // Listeners receive the amount added, not the new balance.
  VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_CHANGED, freeCoin_);
  RefreshFreeUI();
}

void ShopPageView::AdsCoin() {
  if (shop::PayAdsCoin(adsCoin) > 0) ++adsCount;
  RefreshAdsUI();
}

void ShopPageView::BuyNoAds() {
  shop::BuyBundle(shop::kNoAdsBundle);
  // Hidden at once if ads are already off when BuyBundle returns; if they go off later, Update
  // hides it.
  if (engine::Button* b = NoAdsBtn.Get()) SetShown(b->gameObject(), !PluginManager::Instance().AdsDisable());
  home::RefreshPlayPage();
}

void ShopPageView::OnDestroy() {
  // The page leaves with the home scene: the count is logged then (a level's start signal
  // comes only after this page is gone).
  if (logged_ || !inited_) return;
  // Set before logging, so a repeated call cannot send the count twice.
  logged_ = true;
  Utility::LogEvent("shop_coin_ads", nlohmann::ordered_json{{"shop_coin_ads", adsCount}});
}
