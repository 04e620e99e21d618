#pragma once
// The one facade the game calls for advertising: owns the MaxAdsManager (built by Init
// during boot, after the countdown timers exist) and the device id.
#include <functional>
#include <memory>
#include <string>

#include "services/AdsPosition.h"
#include "services/MaxAdsManager.h"

class PluginManager {
 public:
  using Action = std::function<void()>;
  static constexpr const char* ShowAdsKey = "DONT_SHOW_ADS";

  static PluginManager& Instance();

  std::unique_ptr<MaxAdsManager> adsManager;
  std::string deviceId;  // MD5 of the device's unique identifier

  void Init();

  void RequestInterstitial(AdsPosition position);
  void ShowBanner();
  void HideBanner();
  bool IsRewardedAdsReady();
  void ShowRewardAds(Action callback);
  void SetDontShowAds();
  bool AdsDisable() const;

  // Platform leaderboard: only with a signed-in game-services user (setting
  // "game_services_signed_in" = 1 on this platform); logs the outcome.
  void SubmitScore(int score);
  void ShowLeaderBoard() {}

  // Tests: a fresh facade (the SDK stand-in and remote values are reset separately).
  static void ResetForTests();
};
