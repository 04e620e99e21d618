#pragma once
// Talks to the advertising SDK for PluginManager: the banner, two interstitial and two
// rewarded units, the remote pacing values (RemoteData) and the no-ads flag.
//
// Loads are per unit: a load for a unit that is loading or ready does nothing, and a failed
// load retries only its own unit, 3 s later, with at most one retry pending per unit (so
// requests never multiply while offline).
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/platform/AdsSdk.h"
#include "services/AdsPosition.h"
#include "frame/PluginManagerConfig.h"

class MaxAdsManager {
 public:
  using Action = std::function<void()>;
  static constexpr const char* ShowAdsKey = "DONT_SHOW_ADS";
  static constexpr const char* ADS_LEFT_KEY = "ads_left";

  explicit MaxAdsManager(const PluginManagerConfig& config);
  ~MaxAdsManager();
  MaxAdsManager(const MaxAdsManager&) = delete;
  MaxAdsManager& operator=(const MaxAdsManager&) = delete;

  std::string bannerAdUnitId;
  std::string interstitialAdUnitId1;
  std::string interstitialAdUnitId2;
  std::string rewardedAdUnitId1;
  std::string rewardedAdUnitId2;
  bool adsDisable = false;
  Action rewardVideoCallback;
  PluginManagerConfig config;
  int dailyAdsCountLeft = 0;
  int64_t adsShowTime = 0;

  bool AdsDisable() const { return adsDisable; }

  void RequestInterstitial(AdsPosition position);
  void ShowInterstitial();
  void ShowBanner();
  void HideBanner();
  bool IsRewardedAdsReady();
  void ShowRewardAds(Action callback);
  void SetDontShowAds();

  void LoadInterstitials();
  void LoadRewardedAds();

  // Inspection (tests).
  bool RetryPending(const std::string& unit) const;

 private:
  void OnSdkEvent(const engine::AdEvent& e);
  void OnSdkInitialized();
  void LoadUnit(const std::string& unit, engine::AdFormat format);
  void ScheduleRetry(const std::string& unit, engine::AdFormat format);
  void OnRewardGranted();

  int listenerId_ = 0;
  std::map<std::string, bool> loading_;
  std::map<std::string, bool> retryPending_;
  bool bannerCreated_ = false;
  std::shared_ptr<bool> alive_;  // retries scheduled on the root check it
};
