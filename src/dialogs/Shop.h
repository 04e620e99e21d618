#pragma once
// The shop: one grant routine for every buy button (nothing is charged here: a buy grants at
// once), the bundle widgets of the shop templates, the rewarded-video coins both shops share,
// the level's shop dialog, the special offer and the no-video notice.
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/ZQEventHandler.h"
#include "ui/BounceInOutView.h"

class ButtonAds;
class ClaimTimerObject;
class OfferContents;
class ShopData;

namespace shop {

inline constexpr const char* kNoAdsBundle = "0";
inline constexpr const char* kOffer1Bundle = "1";
inline constexpr const char* kOffer2Bundle = "2";
inline constexpr const char* kPiggyBundle = "14";
inline constexpr int kOffer1Coins = 200;  // the bundle table must agree (checked with the bundle)

// The bundle's row, or nullptr with a log line naming the id.
OfferContents* OfferRow(const std::string& id);
ShopData* ShopRow(const std::string& id);

// Grants bundle id as its buy button does, without the tone; logs a "SHOP:" line. False (and
// nothing granted) when the bundle has no row or there is no profile.
bool GrantBundle(const std::string& id);
// A buy button: the click tone, then the grant (the piggy bank's button grants without it).
bool BuyBundle(const std::string& id);

// Rewarded-video coins: shop row "1" (0 and logged when the row is missing).
int AdsCoinAmount();
// Videos left today, read as 0 when the record is negative.
int AdsLeft();
// One watched video: the coins while videos are left; the amount paid (0: nothing paid).
int PayAdsCoin(int adsCoin);
void RefreshAdsUI(engine::Text* adsTxt, engine::Text* adsCoinTxt, engine::Button* adsBtn, int adsCoin);
// The ads button of a template: its ButtonAds (added when the template has only the button).
ButtonAds* AdsButton(engine::Button* b);

// "2h" for 7200 s, "1h" for 5400 s (whole hours).
std::string HoursText(int seconds);

}  // namespace shop

// A coin bundle widget: its coins and a buy button.
class CoinBundle : public engine::Component {
 public:
  std::string id;
  engine::ComponentRef<engine::Text> coinTxt;
  engine::ComponentRef<engine::Button> buyBtn;  // none: the button on this object
  void VisitFields(engine::FieldVisitor& v) override;
  // Shows the row's values and wires the button; a widget without a row is hidden.
  virtual bool Init();
  void Buy();

 protected:
  OfferContents* Row();
  void WireBuy();
};

// A gift bundle widget: boosters, coins and unlimited lives; each group only above 0.
class GiftBundle : public CoinBundle {
 public:
  engine::ComponentRef<engine::Text> tipsTxt, iceTxt, magnetTxt, timerTxt, unLimitTxt;
  engine::ObjectRef tipsGo, iceGo, magnetGo, timerGo, coinGo, unLimitGo;
  void VisitFields(engine::FieldVisitor& v) override;
  bool Init() override;
};

// A special offer widget: a full gift bundle when it has a tips group, else only the coins;
// plus the offer's countdown.
class SeasonalGiftBundle : public GiftBundle {
 public:
  engine::ComponentRef<engine::Text> timeTxt;
  ClaimTimerObject* specialOfferTime = nullptr;
  void VisitFields(engine::FieldVisitor& v) override;
  bool Init() override;
  void RefreshTime();
};

namespace shop {
// The components on a list of widget objects (missing ones skipped).
template <class T>
std::vector<T*> Widgets(const std::vector<engine::ObjectRef>& refs) {
  std::vector<T*> out;
  for (auto& r : refs)
    if (engine::GameObject* g = r.Get())
      if (T* t = g->GetComponent<T>()) out.push_back(t);
  return out;
}
// Shows seasonal bundle 0 for the first offer, 1 for the second; initialises the shown one
// (all when all is set). Returns the shown one.
SeasonalGiftBundle* ShowSeasonal(const std::vector<engine::ObjectRef>& bundles, bool all);
void InitAll(const std::vector<engine::ObjectRef>& gifts, const std::vector<engine::ObjectRef>& coins);
}  // namespace shop

// The shop dialog inside a level.
class ShopView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> closeBtn, moreBtn, NoAdsBtn, adsBtn;
  engine::ComponentRef<engine::Text> adsTxt, adsCoinTxt, coinTxt;
  engine::ComponentRef<engine::RectTransform> scrollContent;  // grows when more is shown
  float lessHeight = 0, moreHeight = 0;
  engine::ObjectRef scrollRect, coinPos, moneyPrefab;
  std::vector<engine::ObjectRef> seasonalGiftBundles, giftBundles, coinBundles;
  engine::ObjectRef superBundle, megaBundle, giantBundle, legendaryBundle, removeAds, coin3, coin4, coin5, coin6;
  int adsCoin = 0;
  int adsCount = 0;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void Update() override;

  void Init();
  void ShowMoreProduct(bool isShow);
  void MoreProduct() { ShowMoreProduct(true); }
  void RefreshInfo();
  void AdsCoin();
  void GetMoney(const std::any& data);
  void BuyNoAds();
  void Close();
  bool Counting() const { return counting_; }

  // Where the coins fly from: the running HUD's centre, else the canvas centre.
  glm::vec3 FlyStart() const;

 private:
  static engine::Routine CountCoins(engine::Handle<ShopView> self, int from, int to);
  std::vector<engine::GameObject*> MoreGroups() const;
  SeasonalGiftBundle* shown_ = nullptr;
  VERodo::ZQEventHandler moneyHandler_;
  bool listening_ = false;
  bool counting_ = false;
};

class SpecialOfferView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> closeBtn, BuyBtn;
  engine::ComponentRef<engine::Text> specialOfferTimeTxt;
  engine::ObjectRef offer1, offer2;
  bool isOffer1 = false;
  ClaimTimerObject* specialOfferTime = nullptr;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void Update() override;
  void Buy();
  void Close();
};

// No video could be shown: both buttons close it.
class NoAdsTipsView : public BaseView {
 public:
  engine::ComponentRef<engine::Button> closeBtn, okBtn;
  void VisitFields(engine::FieldVisitor& v) override;
  void InitOnce(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
};
