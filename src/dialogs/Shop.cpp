/*
 * Grants shop bundles, pays coins for watched videos and runs the dialogs that offer them. The buy
 * buttons end in GrantBundle, which looks up the bundle's row, writes the gains into the shared
 * Profile and, when coins come in, sends COIN_CHANGED with the amount. ShopView listens for that
 * event between its enter and exit, flies coins to its counter and counts the number up from the
 * old balance. The bundle widgets fill themselves from the same rows and hide when theirs is
 * missing. The balance must be written before the event goes out, because the listener finds the
 * old balance by subtracting the amount from the new one.
 */
#include "dialogs/Shop.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/OfferContents.h"
#include "data/Profile.h"
#include "data/Rows.h"
#include "data/ShopData.h"
#include "dialogs/DialogCommon.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frame/ZQEventManager.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "hud/FlyCoinController.h"
#include "match/MatchHud.h"
#include "services/ButtonAds.h"
#include "services/LTLocalization.h"
#include "services/PluginManager.h"
#include "services/Utility.h"
#include "services/UtilityAnalytics.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(CoinBundle)
PAIRFALL_COMPONENT(GiftBundle)
PAIRFALL_COMPONENT(SeasonalGiftBundle)
PAIRFALL_COMPONENT(ShopView)
PAIRFALL_COMPONENT(SpecialOfferView)
PAIRFALL_COMPONENT(NoAdsTipsView)

using dialogs::SetShown;
using dialogs::SetText;
using dialogs::Wire;

namespace shop {

// An entry holding a null pointer counts as missing, just like an unknown id. The returned row
// stays owned by the dictionary, so callers must neither delete it nor keep it past the table's
// life.
OfferContents* OfferRow(const std::string& id) {
  auto& d = GameData::Instance().offerContentsDictionary;
  auto it = d.find(id);
  if (it == d.end() || !it->second) {
    engine::log::Error("SHOP: no OfferContents row \"{}\"", id);
    return nullptr;
  }
  return it->second.get();
}

ShopData* ShopRow(const std::string& id) {
  auto& d = GameData::Instance().shopDataDictionary;
  auto it = d.find(id);
  if (it == d.end() || !it->second) {
    engine::log::Error("SHOP: no ShopData row \"{}\"", id);
    return nullptr;
  }
  return it->second.get();
}

namespace {
// The new balance is stored before the event, whose payload must be a plain int:
// ShopView::GetMoney casts it to exactly that type. With 500 coins and a gain of 200, the listener
// reads 700 and gets 500 back as the start of its count.
void CoinsIn(Profile& p, int coin) {
  p.SetCoin(p.Coin() + coin);
  VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_CHANGED, coin);
}

// The setting is read back after the call because SetDontShowAds gives no result here that would
// tell whether it took hold.
void NoAds() {
  PluginManager::Instance().SetDontShowAds();
  if (!PluginManager::Instance().AdsDisable()) engine::log::Error("SHOP: no advertising service in this run; nothing to switch off");
  Utility::MakeToast(VERodo::LTLocalization::GetText("no_ads_granted"));
}

void UnlimitedLives(Profile& p, int seconds) {
  // The total still adds up, but the new period is what is left plus this bundle's time: the
  // whole total as the period would pay every earlier bundle again.
  p.SetTimeRemain(p.TimeRemain() + seconds);
  // The row is checked as well as the timer, since a timer object can exist without its data row.
  ClaimTimerObject* t = ClaimTimerHelper::Instance().GetClaimTimer("unlimited_time");
  if (!t || !t->ClaimTimerDataRow()) {
    engine::log::Error("SHOP: no \"unlimited_time\" timer; {} s of unlimited lives not started", seconds);
    return;
  }
  // The time left has to be read before SetPeriod changes what it is measured against. With 600 s
  // left and a bundle of 3600 s, the new period is 4200 s.
  int left = t->GetTimeToClaim();
  t->Data().SetPeriod(left + seconds);
  t->Claim(true);
  engine::log::Info("SHOP: unlimited lives for {} s from now", left + seconds);
}
}  // namespace

// Picks one of four ways to grant. The no-ads, first offer and piggy bank bundles have their own
// branches, and other ids, the second offer included, take the general one that adds what the row
// lists.
bool GrantBundle(const std::string& id) {
  OfferContents* row = OfferRow(id);
  Profile* p = tables::ProfileRow();
  // Both lookups come before the first write, so a refusal leaves the profile as it was. The
  // no-ads bundle uses nothing from its row but is still refused without one.
  if (!row || !p) {
    engine::log::Error("SHOP: bundle \"{}\" not granted", id);
    return false;
  }
  if (id == kNoAdsBundle) {
    engine::log::Info("SHOP: bundle \"0\" granted: no ads");
    NoAds();
  } else if (id == kOffer1Bundle) {
    engine::log::Info("SHOP: bundle \"1\" granted: {} coins and no ads", kOffer1Coins);
    // The balance grows by the constant while the event below carries the row's figure. The two
    // must be equal, or the counter in ShopView would start from a balance the player never had.
    p->SetCoin(p->Coin() + kOffer1Coins);
    NoAds();
    VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_CHANGED, row->coin);
  } else if (id == kPiggyBundle) {
    engine::log::Info("SHOP: bundle \"14\" granted: {} coins, the piggy bank emptied", row->coin);
    // Emptied ahead of CoinsIn, so a listener to the coin event already finds the bank at 0.
    p->SetPiggyBankCount(0);
    CoinsIn(*p, row->coin);
  } else {
    engine::log::Info("SHOP: bundle \"{}\" granted: {} coins, tips {}, ice {}, magnet {}, timer {}, {} s unlimited", id,
                      row->coin, row->tips, row->ice, row->magnet, row->time, row->unlimitedTime);
    // Only a positive time restarts the timer. A row with 0 adds nothing to the total and leaves a
    // running period alone.
    if (row->unlimitedTime > 0) UnlimitedLives(*p, row->unlimitedTime);
    else p->SetTimeRemain(p->TimeRemain() + row->unlimitedTime);
    p->SetTipsCount(p->TipsCount() + row->tips);
    p->SetIceCount(p->IceCount() + row->ice);
    p->SetMagnetCount(p->MagnetCount() + row->magnet);
    p->SetTimeCount(p->TimeCount() + row->time);
    // Coins go last, so the boosters are already in the profile when listeners hear of the change.
    CoinsIn(*p, row->coin);
  }
  return true;
}

bool BuyBundle(const std::string& id) {
  dialogs::Click();
  return GrantBundle(id);
}

int AdsCoinAmount() {
  ShopData* row = ShopRow("1");
  return row ? row->coin : 0;
}

int AdsLeft() {
  Profile* p = tables::ProfileRow();
  return p ? std::max(0, p->TenGoldTimesRemain()) : 0;
}

// Uses up one video and then pays. The count drops even if adsCoin is 0, which is why RefreshAdsUI
// also disables the button when there is no amount to pay.
int PayAdsCoin(int adsCoin) {
  Profile* p = tables::ProfileRow();
  if (!p || AdsLeft() <= 0) {
    engine::log::Info("SHOP: no coin videos left; nothing paid");
    return 0;
  }
  p->SetTenGoldTimesRemain(p->TenGoldTimesRemain() - 1);
  engine::log::Info("SHOP: video coins: {} ({} videos left)", adsCoin, p->TenGoldTimesRemain());
  CoinsIn(*p, adsCoin);
  return adsCoin;
}

void RefreshAdsUI(engine::Text* adsTxt, engine::Text* adsCoinTxt, engine::Button* adsBtn, int adsCoin) {
  SetText(adsCoinTxt, std::to_string(adsCoin));
  SetText(adsTxt, std::to_string(AdsLeft()));
  if (adsBtn) adsBtn->interactable = AdsLeft() > 0 && adsCoin > 0;
}

// Adds the component at the first call and finds the same one afterwards, so repeated calls do not
// pile up ButtonAds on a button.
ButtonAds* AdsButton(engine::Button* b) {
  if (!b) return nullptr;
  auto* ads = b->gameObject()->GetComponent<ButtonAds>();
  return ads ? ads : b->gameObject()->AddComponent<ButtonAds>();
}

// Integer division drops the rest, so less than an hour reads "0h": 1800 / 3600 is 0.
std::string HoursText(int seconds) { return std::to_string(seconds / 3600) + "h"; }

// The position in the list decides which offer a widget stands for, so a slot without a usable
// widget is skipped but still counts. Returns nullptr when the picked slot is empty or its widget
// has no row, and callers must allow for that.
SeasonalGiftBundle* ShowSeasonal(const std::vector<engine::ObjectRef>& bundles, bool all) {
  size_t pick = Global::isSpecialOffer1() ? 0 : 1;
  SeasonalGiftBundle* chosen = nullptr;
  for (size_t i = 0; i < bundles.size(); ++i) {
    engine::GameObject* g = bundles[i].Get();
    auto* b = g ? g->GetComponent<SeasonalGiftBundle>() : nullptr;
    if (!b) continue;
    bool on = i == pick;
    // Shown before Init, because Init hides a widget whose row is missing and that must have the
    // last word.
    SetShown(g, on);
    if (on || all) {
      bool ok = b->Init();
      if (on && ok) chosen = b;
      if (!on) SetShown(g, false);
    }
  }
  return chosen;
}

void InitAll(const std::vector<engine::ObjectRef>& gifts, const std::vector<engine::ObjectRef>& coins) {
  for (GiftBundle* b : Widgets<GiftBundle>(gifts)) b->Init();
  for (CoinBundle* b : Widgets<CoinBundle>(coins)) b->Init();
}

}  // namespace shop

// ---- bundle widgets

void CoinBundle::VisitFields(engine::FieldVisitor& v) {
  v.Field("id", id);
  v.Field("coinTxt", coinTxt);
  v.Field("buyBtn", buyBtn);
}

OfferContents* CoinBundle::Row() { return shop::OfferRow(id); }

// Runs again whenever the widget is initialised, which ShopView does on opening and on showing
// more, so the same button is wired repeatedly. Wiring must leave a single Buy on it, or one press
// would grant the bundle several times.
void CoinBundle::WireBuy() {
  engine::Button* b = buyBtn.Get();
  if (!b) b = gameObject()->GetComponent<engine::Button>();
  Wire(b, this, &CoinBundle::Buy);
}

// Fills in the widget and reports whether it can be sold. Hiding is one-way here: a later
// successful Init does not switch the object back on, so whoever wants it visible must show it
// first, as ShowSeasonal does.
bool CoinBundle::Init() {
  OfferContents* row = Row();
  if (!row) {
    engine::log::Error("SHOP: widget {} (bundle \"{}\") hidden", gameObject()->name(), id);
    gameObject()->SetActive(false);
    return false;
  }
  SetText(coinTxt.Get(), std::to_string(row->coin));
  WireBuy();
  return true;
}

// Not virtual: the gift and seasonal widgets inherit it, and the id alone decides what is granted.
void CoinBundle::Buy() { shop::BuyBundle(id); }

void GiftBundle::VisitFields(engine::FieldVisitor& v) {
  CoinBundle::VisitFields(v);
  v.Field("tipsTxt", tipsTxt);
  v.Field("iceTxt", iceTxt);
  v.Field("magnetTxt", magnetTxt);
  v.Field("timerTxt", timerTxt);
  v.Field("unLimitTxt", unLimitTxt);
  v.Field("tipsGo", tipsGo);
  v.Field("iceGo", iceGo);
  v.Field("magnetGo", magnetGo);
  v.Field("timerGo", timerGo);
  v.Field("coinGo", coinGo);
  v.Field("unLimitGo", unLimitGo);
}

// Replaces the base Init instead of calling it, since the coin text is set here together with its
// group, which the base knows nothing of.
bool GiftBundle::Init() {
  OfferContents* row = Row();
  if (!row) {
    engine::log::Error("SHOP: widget {} (bundle \"{}\") hidden", gameObject()->name(), id);
    gameObject()->SetActive(false);
    return false;
  }
  // The text is written even for 0 and the group is then hidden, so no old number can reappear
  // with it. Boosters read like "x3", coins are the bare number.
  auto show = [](engine::ObjectRef& go, engine::ComponentRef<engine::Text>& t, int v, std::string s) {
    SetText(t.Get(), s);
    SetShown(go.Get(), v > 0);
  };
  show(tipsGo, tipsTxt, row->tips, "x" + std::to_string(row->tips));
  show(iceGo, iceTxt, row->ice, "x" + std::to_string(row->ice));
  show(magnetGo, magnetTxt, row->magnet, "x" + std::to_string(row->magnet));
  show(timerGo, timerTxt, row->time, "x" + std::to_string(row->time));
  show(coinGo, coinTxt, row->coin, std::to_string(row->coin));
  if (row->unlimitedTime > 0) SetText(unLimitTxt.Get(), shop::HoursText(row->unlimitedTime));
  SetShown(unLimitGo.Get(), row->unlimitedTime > 0);
  WireBuy();
  return true;
}

void SeasonalGiftBundle::VisitFields(engine::FieldVisitor& v) {
  GiftBundle::VisitFields(v);
  v.Field("timeTxt", timeTxt);
}

// The timer is fetched first because RefreshTime reads it at the end. Both Init calls name their
// class, which bypasses virtual dispatch; a plain Init() would come straight back here and
// recurse.
bool SeasonalGiftBundle::Init() {
  specialOfferTime = ClaimTimerHelper::Instance().GetClaimTimer("specialoffer");
  bool ok;
  if (tipsGo.Get()) {
    ok = GiftBundle::Init();
  } else {
    ok = CoinBundle::Init();
  }
  if (ok) RefreshTime();
  return ok;
}

// ShopView calls this each frame for the shown offer, so the text is set only when the formatted
// time has changed. Without a timer or its row the text stays as it was.
void SeasonalGiftBundle::RefreshTime() {
  if (!specialOfferTime || !specialOfferTime->ClaimTimerDataRow()) return;
  std::string s = Global::GetFormatTime(specialOfferTime->GetTimeToClaim());
  if (engine::Text* t = timeTxt.Get(); t && t->text != s) t->SetText(s);
}

// ---- the level's shop

void ShopView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("moreBtn", moreBtn);
  v.Field("NoAdsBtn", NoAdsBtn);
  v.Field("adsBtn", adsBtn);
  v.Field("adsTxt", adsTxt);
  v.Field("adsCoinTxt", adsCoinTxt);
  v.Field("coinTxt", coinTxt);
  v.Field("scrollRect", scrollRect);
  v.Field("scrollContent", scrollContent);
  v.Field("lessHeight", lessHeight);
  v.Field("moreHeight", moreHeight);
  v.Field("coinPos", coinPos);
  v.Field("moneyPrefab", moneyPrefab);
  v.Field("seasonalGiftBundles", seasonalGiftBundles);
  v.Field("giftBundles", giftBundles);
  v.Field("coinBundles", coinBundles);
  v.Field("superBundle", superBundle);
  v.Field("megaBundle", megaBundle);
  v.Field("giantBundle", giantBundle);
  v.Field("legendaryBundle", legendaryBundle);
  v.Field("removeAds", removeAds);
  v.Field("coin3", coin3);
  v.Field("coin4", coin4);
  v.Field("coin5", coin5);
  v.Field("coin6", coin6);
}

// One handler is made and kept for the view's life, so that OnExit can remove the very one OnEnter
// added.
void ShopView::Awake() { moneyHandler_ = VERodo::ZQEventHandler::Make(this, &ShopView::GetMoney); }

void ShopView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  Wire(closeBtn.Get(), this, &ShopView::Close);
  Wire(moreBtn.Get(), this, &ShopView::MoreProduct);
  Wire(NoAdsBtn.Get(), this, &ShopView::BuyNoAds);
  // GrantBundle refuses a bundle without a row, so a button that could do nothing is not offered.
  if (engine::Button* b = NoAdsBtn.Get(); b && !shop::OfferRow(shop::kNoAdsBundle)) {
    engine::log::Error("SHOP: no-ads button hidden");
    SetShown(b->gameObject(), false);
  }
  engine::Handle<ShopView> self(this);
  // The video's callback may come after the view has been destroyed. It holds a handle rather than
  // this, and does nothing when the handle no longer resolves.
  if (ButtonAds* a = shop::AdsButton(adsBtn.Get())) a->Init([self] { if (ShopView* v = self.Get()) v->AdsCoin(); }, nullptr);
  // The flag keeps a second enter without an exit from adding the handler twice, which would run
  // the coin count twice for one gain.
  if (!listening_) {
    VERodo::ZQEventManager::Instance().AddListener(VERodo::ZQEventType::COIN_CHANGED, moneyHandler_);
    listening_ = true;
  }
  Init();
}

// The amount is read before the ads UI is refreshed, as it decides both the text and whether the
// button can be pressed. AdsCoin later pays this stored amount, so the player gets what the button
// showed.
void ShopView::Init() {
  adsCoin = shop::AdsCoinAmount();
  shop::RefreshAdsUI(adsTxt.Get(), adsCoinTxt.Get(), adsBtn.Get(), adsCoin);
  ShowMoreProduct(false);
}

std::vector<engine::GameObject*> ShopView::MoreGroups() const {
  std::vector<engine::GameObject*> out;
  for (auto* r : {&superBundle, &megaBundle, &giantBundle, &legendaryBundle, &removeAds, &coin3, &coin4, &coin5, &coin6})
    out.push_back(r->Get());
  return out;
}

// Switches between the short and the full list. Init calls it too, so opening the shop sounds the
// click as well.
void ShopView::ShowMoreProduct(bool isShow) {
  dialogs::Click();
  if (engine::Button* b = moreBtn.Get()) SetShown(b->gameObject(), !isShow);
  for (engine::GameObject* g : MoreGroups()) SetShown(g, isShow);
  if (engine::RectTransform* c = scrollContent.Get()) {
    float h = isShow ? moreHeight : lessHeight;
    // A height of 0 or less means none was set and keeps the current one. The width is passed back
    // unchanged.
    if (h > 0) c->SetSizeDelta({c->sizeDelta.x, h});
  }
  // Has to follow the loop above: a widget that its Init hides for want of a row would otherwise
  // be shown again with the groups.
  RefreshInfo();
}

void ShopView::RefreshInfo() {
  Profile* p = tables::ProfileRow();
  // While a count-up runs, the text belongs to GetMoney and CountCoins. Writing the balance here
  // would make the number jump to the end and back.
  if (!counting_) SetText(coinTxt.Get(), std::to_string(p ? std::max(0, p->Coin()) : 0));
  shown_ = shop::ShowSeasonal(seasonalGiftBundles, false);
  shop::InitAll(giftBundles, coinBundles);
}

void ShopView::Update() {
  if (shown_) shown_->RefreshTime();
}

// Counts paid videos only, for the event logged in OnExit. The refresh follows the payment so that
// the button goes dead with the last video.
void ShopView::AdsCoin() {
  if (shop::PayAdsCoin(adsCoin) > 0) ++adsCount;
  shop::RefreshAdsUI(adsTxt.Get(), adsCoinTxt.Get(), adsBtn.Get(), adsCoin);
}

void ShopView::BuyNoAds() { shop::BuyBundle(shop::kNoAdsBundle); }

// The centre point's world position is turned into the canvas's local space, with the depth
// flattened to 0. Without a canvas or a HUD the result is the zero vector.
glm::vec3 ShopView::FlyStart() const {
  engine::GameObject* canvas = UIManager::Instance().Canvas();
  MatchHud* hud = MatchHud::Current();
  engine::GameObject* center = hud ? hud->centerPoint.Get() : nullptr;
  if (!canvas) return glm::vec3(0);
  if (!center) return glm::vec3(0);  // the canvas centre
  glm::vec3 p = canvas->transform().InverseTransformPoint(center->transform().position());
  p.z = 0;
  return p;
}

void ShopView::GetMoney(const std::any& data) {
  // The pointer form of any_cast gives null for another type instead of throwing, so an event with
  // an empty or foreign payload is ignored, as is a loss of coins.
  const int* amount = std::any_cast<int>(&data);
  if (!amount || *amount <= 0) return;
  Profile* p = tables::ProfileRow();
  int to = p ? p->Coin() : 0;
  int from = to - *amount;
  // Set before the flight starts, so a refresh while the coins are in the air cannot overwrite the
  // old balance put up on the next line.
  counting_ = true;
  SetText(coinTxt.Get(), std::to_string(std::max(0, from)));
  engine::GameObject* templ = moneyPrefab.Get();
  engine::Handle<ShopView> self(this);
  FlyCoinController::Instance().FlyCoin(templ, FlyStart(), coinPos.Get(), 10, 50, 0.3f, 1.0f, true, 0.1f,
                                        [self, from] {
                                          ShopView* v = self.Get();
                                          if (!v || !v->gameObject()->activeInHierarchy()) return;
                                          Profile* pr = tables::ProfileRow();
                                          // The target is read on landing, not at the start, so
                                          // coins gained during the flight are included. Without a
                                          // profile the count stays at its starting number.
                                          v->StartRoutine(CountCoins(self, from, pr ? pr->Coin() : from));
                                        });
}

// A static routine working through a handle, as the view may be destroyed between two frames. The
// handle is resolved anew after each wait, and a pointer must not be carried across a co_await.
engine::Routine ShopView::CountCoins(engine::Handle<ShopView> self, int from, int to) {
  float t = 0;
  while (t < 0.5f) {
    ShopView* v = self.Get();
    if (!v) co_return;
    // Linear over half a second: from 500 to 700 at t = 0.25 shows 500 + int(200 * 0.5) = 600.
    SetText(v->coinTxt.Get(), std::to_string(from + int(float(to - from) * (t / 0.5f))));
    t += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // The loop ends without having drawn the full share, so the exact balance is written once here.
  if (ShopView* v = self.Get()) {
    Profile* p = tables::ProfileRow();
    SetText(v->coinTxt.Get(), std::to_string(p ? p->Coin() : to));
  }
  // The text stays reserved for another half second before RefreshInfo may write it again.
  co_await engine::Seconds(0.5);
  if (ShopView* v = self.Get()) v->counting_ = false;
}

void ShopView::OnExit(const ContextPtr& context) {
  Utility::LogEvent("shop_coin_ads", nlohmann::ordered_json{{"shop_coin_ads", adsCount}});
  // The handler goes before DestroySelf, so no coin event reaches a view that is being destroyed.
  if (listening_) {
    VERodo::ZQEventManager::Instance().RemoveListener(VERodo::ZQEventType::COIN_CHANGED, moneyHandler_);
    listening_ = false;
  }
  BaseView::OnExit(context);
  DestroySelf();
}

void ShopView::Close() {
  dialogs::Click();
  ContextManager::Instance().Pop();
}

// ---- special offer

void SpecialOfferView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("BuyBtn", BuyBtn);
  v.Field("specialOfferTimeTxt", specialOfferTimeTxt);
  v.Field("offer1", offer1);
  v.Field("offer2", offer2);
}

void SpecialOfferView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  Wire(closeBtn.Get(), this, &SpecialOfferView::Close);
  Wire(BuyBtn.Get(), this, &SpecialOfferView::Buy);
  // The cast gives null for any other kind of context, including a null one.
  auto c = std::dynamic_pointer_cast<SpecialOfferViewContext>(context);
  isOffer1 = c ? c->isOffer1 : true;  // the gallery's plain context: the first offer
  specialOfferTime = ClaimTimerHelper::Instance().GetClaimTimer("specialoffer");
  SetShown(offer1.Get(), isOffer1);
  SetShown(offer2.Get(), !isOffer1);
  // The offer's artwork shows its bundle's own values.
  if (engine::GameObject* g = (isOffer1 ? offer1 : offer2).Get())
    if (auto* b = g->GetComponent<CoinBundle>()) b->Init();
  // A bundle without its row is not sold.
  if (engine::Button* b = BuyBtn.Get())
    SetShown(b->gameObject(), shop::OfferRow(isOffer1 ? shop::kOffer1Bundle : shop::kOffer2Bundle) != nullptr);
  // Fills in the countdown at once instead of leaving the template's text until the next frame. It
  // needs the timer fetched above.
  Update();
}

void SpecialOfferView::Update() {
  if (!specialOfferTime || !specialOfferTime->ClaimTimerDataRow()) return;
  std::string s = Global::GetFormatTime(specialOfferTime->GetTimeToClaim());
  if (engine::Text* t = specialOfferTimeTxt.Get(); t && t->text != s) t->SetText(s);
}

// The bundle follows the same flag that chose the artwork and the button's row check, not the id
// stored in the shown widget.
void SpecialOfferView::Buy() { shop::BuyBundle(isOffer1 ? shop::kOffer1Bundle : shop::kOffer2Bundle); }

void SpecialOfferView::Close() {
  dialogs::Click();
  ContextManager::Instance().Pop();
}

void SpecialOfferView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}

// ---- no video

void NoAdsTipsView::VisitFields(engine::FieldVisitor& v) {
  BaseView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("okBtn", okBtn);
}

void NoAdsTipsView::InitOnce(const ContextPtr&) {
  for (engine::Button* b : {closeBtn.Get(), okBtn.Get()}) {
    if (!b) continue;
    // Old listeners go first so that one press pops one view; a second listener would also close
    // the dialog beneath. The new one captures nothing and so does not depend on this view's life.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([] { ContextManager::Instance().Pop(); });
  }
}

void NoAdsTipsView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}
