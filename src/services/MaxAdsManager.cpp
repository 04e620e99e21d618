/*
 * Keeps the interstitial and rewarded units loaded through the ads SDK, manages one banner and
 * decides when an ad may appear. The constructor registers a listener and starts the SDK; the
 * SdkInitialized event then creates the banner and begins the first loads. Later events clear the
 * loading marks, plan a retry after a failed load, refill after an ad closes, or run the reward
 * callback. Interstitials and rewarded videos both stamp adsShowTime, which spaces out the
 * interstitials that follow.
 */
#include "services/MaxAdsManager.h"

#include <memory>

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/settings/Settings.h"
#include "services/RemoteData.h"
#include "services/ServiceLinks.h"

using engine::AdEventType;
using engine::AdFormat;
using engine::AdsSdk;


MaxAdsManager::MaxAdsManager(const PluginManagerConfig& cfg) : config(cfg), alive_(std::make_shared<bool>(true)) {
  using engine::Settings;
  adsDisable = Settings::HasKey(ShowAdsKey);
  RemoteData& remote = RemoteData::Instance();
  dailyAdsCountLeft = Settings::HasKey(ADS_LEFT_KEY) ? Settings::GetInt(ADS_LEFT_KEY) : remote.ads_count;
  // A ready refresh timer overrides the saved count: with 3 saved and ads_count at 10, the session
  // starts at 10. OnRewardGranted saves the count, not this constructor.
  if (ServiceLinks::AdsRefreshTimerReady()) dailyAdsCountLeft = remote.ads_count;

  bannerAdUnitId = config.androidBannerId;
  interstitialAdUnitId1 = config.androidInterstitialId1;
  interstitialAdUnitId2 = config.androidInterstitialId2;
  rewardedAdUnitId1 = config.androidRewardedId1;
  rewardedAdUnitId2 = config.androidRewardedId2;

  // Registered before InitializeSdk so that the SdkInitialized event finds a listener. The lambda
  // holds a bare this, which is why the destructor removes it by id.
  listenerId_ = AdsSdk::AddListener([this](const engine::AdEvent& e) { OnSdkEvent(e); });
  // The key is a setting (the asset's value is its default); it is never logged.
  AdsSdk::SetSdkKey(engine::Config::GetString("ads_sdk_key", config.adsSdkKey));
  AdsSdk::InitializeSdk();
}

MaxAdsManager::~MaxAdsManager() { AdsSdk::RemoveListener(listenerId_); }

void MaxAdsManager::OnSdkInitialized() {
  if (!bannerAdUnitId.empty()) {
    AdsSdk::CreateBanner(bannerAdUnitId, engine::BannerPosition::BottomCenter);
    AdsSdk::SetBannerBackgroundColor(bannerAdUnitId, 0, 0, 0, 0);
    bannerCreated_ = true;
  }
  LoadInterstitials();
  LoadRewardedAds();
  AdsSdk::SetHasUserConsent(true);
  AdsSdk::SetIsAgeRestrictedUser(false);
  AdsSdk::SetDoNotSell(false);
}

void MaxAdsManager::OnSdkEvent(const engine::AdEvent& e) {
  if (e.type == AdEventType::SdkInitialized) {
    OnSdkInitialized();
    return;
  }
  if (e.format == AdFormat::Banner) return;
  switch (e.type) {
    case AdEventType::Loaded:
      loading_[e.adUnitId] = false;
      break;
    case AdEventType::LoadFailed:
      loading_[e.adUnitId] = false;
      ScheduleRetry(e.adUnitId, e.format);
      break;
    case AdEventType::DisplayFailed:
    case AdEventType::Hidden:
      if (e.format == AdFormat::Interstitial) LoadInterstitials();
      else LoadRewardedAds();
      break;
    case AdEventType::RewardGranted:
      OnRewardGranted();
      break;
    default:
      break;
  }
}

void MaxAdsManager::LoadUnit(const std::string& unit, AdFormat format) {
  if (unit.empty()) return;
  bool ready = format == AdFormat::Interstitial ? AdsSdk::IsInterstitialReady(unit) : AdsSdk::IsRewardedAdReady(unit);
  if (ready || loading_[unit]) return;
  // Marked before the SDK call, so a result event arriving during that call clears the mark
  // instead of being overwritten by it. A mark left set would block further loads of the unit.
  loading_[unit] = true;
  if (format == AdFormat::Interstitial) AdsSdk::LoadInterstitial(unit);
  else AdsSdk::LoadRewardedAd(unit);
}

void MaxAdsManager::LoadInterstitials() {
  LoadUnit(interstitialAdUnitId1, AdFormat::Interstitial);
  LoadUnit(interstitialAdUnitId2, AdFormat::Interstitial);
}

void MaxAdsManager::LoadRewardedAds() {
  LoadUnit(rewardedAdUnitId1, AdFormat::Rewarded);
  LoadUnit(rewardedAdUnitId2, AdFormat::Rewarded);
}

void MaxAdsManager::ScheduleRetry(const std::string& unit, AdFormat format) {
  if (unit.empty() || retryPending_[unit]) return;
  engine::Component* root = ServiceLinks::Root();
  if (!root) return;
  retryPending_[unit] = true;
  // The retry reloads only this unit; it is cleared when it fires.
  struct Retry {
    // The routine runs on the root and can outlive the manager. alive_ is the sole owner of its
    // flag, so the weak pointer expires with the manager and mgr is not touched after that. The
    // unit is taken by value because the caller's string may be gone after the wait.
    static engine::Routine Run(std::weak_ptr<bool> alive, MaxAdsManager* mgr, std::string unit, AdFormat format) {
      co_await engine::Seconds(3);
      if (alive.expired()) co_return;
      // Cleared before loading, so another failure can plan the next retry.
      mgr->retryPending_[unit] = false;
      mgr->LoadUnit(unit, format);
    }
  };
  root->StartRoutine(Retry::Run(alive_, this, unit, format));
}

bool MaxAdsManager::RetryPending(const std::string& unit) const {
  auto it = retryPending_.find(unit);
  return it != retryPending_.end() && it->second;
}

void MaxAdsManager::RequestInterstitial(AdsPosition position) {
  if (adsDisable) return;
  RemoteData& remote = RemoteData::Instance();
  bool drawn = true;
  int value = 0;
  switch (position) {
    case AdsPosition::GameStart: value = remote.start; break;
    case AdsPosition::GameMiddle: value = remote.middle; break;
    case AdsPosition::GameEnd: value = remote.end; break;
    default: drawn = false; break;
  }
  // 100 always shows; 0 shows only on a draw of 0.
  if (drawn && engine::Random::Range(0, 100) > value) {
    LoadInterstitials();
    return;
  }
  ShowInterstitial();
}

void MaxAdsManager::ShowInterstitial() {
  int64_t now = ServiceLinks::ServerNow();
  // With ads_interval 60 and the last stamp at 1000, a call at 1059 returns and one at 1060 goes
  // on.
  if (now - adsShowTime < RemoteData::Instance().ads_interval) return;
  adsShowTime = now;
  if (AdsSdk::IsInterstitialReady(interstitialAdUnitId1)) AdsSdk::ShowInterstitial(interstitialAdUnitId1);
  else if (AdsSdk::IsInterstitialReady(interstitialAdUnitId2)) AdsSdk::ShowInterstitial(interstitialAdUnitId2);
  LoadInterstitials();
}

void MaxAdsManager::ShowBanner() {
  if (adsDisable || !bannerCreated_) return;
  AdsSdk::ShowBanner(bannerAdUnitId);
}

void MaxAdsManager::HideBanner() {
  if (bannerCreated_) AdsSdk::HideBanner(bannerAdUnitId);
}

bool MaxAdsManager::IsRewardedAdsReady() {
  if (AdsSdk::IsRewardedAdReady(rewardedAdUnitId1) || AdsSdk::IsRewardedAdReady(rewardedAdUnitId2)) return true;
  // A negative answer also starts loads, so a caller that asks again later may find a video.
  LoadRewardedAds();
  return false;
}

void MaxAdsManager::ShowRewardAds(Action callback) {
  if (dailyAdsCountLeft < 0) return;
  rewardVideoCallback = std::move(callback);
  bool shown = false;
  if (AdsSdk::IsRewardedAdReady(rewardedAdUnitId1)) {
    AdsSdk::ShowRewardedAd(rewardedAdUnitId1);
    shown = true;
  } else if (AdsSdk::IsRewardedAdReady(rewardedAdUnitId2)) {
    AdsSdk::ShowRewardedAd(rewardedAdUnitId2);
    shown = true;
  }
  if (shown) adsShowTime = ServiceLinks::ServerNow();
  LoadRewardedAds();
}

void MaxAdsManager::OnRewardGranted() {
  if (!rewardVideoCallback) return;
  // Taken out of the slot first, so a callback that starts another video keeps its own.
  Action cb = std::move(rewardVideoCallback);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly to keep the
  // check at the top reliable for the next grant.
  rewardVideoCallback = nullptr;
  cb();
  ServiceLinks::AddProfileAdsCount();
  ServiceLinks::NotifyRewardAdsFinish();
  dailyAdsCountLeft -= 1;
  engine::Settings::SetInt(ADS_LEFT_KEY, dailyAdsCountLeft);
}

// RequestInterstitial and ShowBanner obey this flag, while ShowRewardAds does not look at it. The
// constructor tests only that the key exists, so the stored 0 still means no ads.
void MaxAdsManager::SetDontShowAds() {
  adsDisable = true;
  engine::Settings::SetInt(ShowAdsKey, 0);
}
