#pragma once
// The home screen's shop page: the current special offer, the gift and coin bundles, free
// coins once per "free_gold" period, coins for a rewarded video while the day's videos last,
// and the no-ads bundle.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/HomeWindow.h"

class ClaimTimerObject;
class SeasonalGiftBundle;

class ShopPageView : public PageView {
 public:
  std::vector<engine::ObjectRef> giftBundles, coinBundles, seasonalGiftBundles;
  engine::ComponentRef<engine::Button> NoAdsBtn, freeBtn, adsBtn;
  engine::ComponentRef<engine::Text> adsTxt, adsCoinTxt, freeTxt, freeCoinTxt;
  ClaimTimerObject* freeTime = nullptr;
  int adsCoin = 0;
  int adsCount = 0;

  void VisitFields(engine::FieldVisitor& v) override;
  void Update() override;
  void OnDestroy() override;

  void Init();
  void RefreshFreeUI();
  void RefreshAdsUI();
  void FreeCoin();
  void AdsCoin();
  void BuyNoAds();
  int FreeCoins() const { return freeCoin_; }

 private:
  std::vector<SeasonalGiftBundle*> seasonal_;
  int freeCoin_ = 0;
  bool inited_ = false;
  bool logged_ = false;
};
