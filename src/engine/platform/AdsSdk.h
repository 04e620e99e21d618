#pragma once
// Stand-in for the advertising SDK: banner, interstitial and rewarded units, driven through
// the same operations a phone SDK offers. Every result arrives as an event on a later frame,
// on the main thread, never inside the call. A shown ad is a full-screen layer with a
// countdown and a close button, timed in real time; while it is up, play under it is paused
// (game time stopped, touches blocked, OnApplicationPause), as on a phone.
//
// Behaviour is scripted by settings (engine::Config, so tests and players can set them;
// environment PAIRFALL_CFG_<KEY> works too):
//   ads_fill_rate        percent of loads that fill (100: always ready, 0: never ready)
//   ads_load_latency     seconds of real time before a load answers (default 0.5)
//   ads_load_failures    the first N loads of each unit fail, then loads fill (fail then succeed)
//   ads_display_fail     1: every show fails to display
//   ads_video_seconds    length of a rewarded video before its reward (default 15)
//   ads_interstitial_seconds  seconds before an interstitial may be closed (default 5)
//   ads_auto_close       1: close the ad as soon as its close button appears (default: 1
//                        headless, 0 with a window, where the player taps the close button)
//   ads_seed             seed of the stand-in's own fill draws (the game's generator is untouched)
#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded };

enum class AdEventType {
  SdkInitialized,
  Loaded,
  LoadFailed,
  Displayed,
  DisplayFailed,
  Hidden,
  Clicked,
  RewardGranted,
};

struct AdEvent {
  AdEventType type = AdEventType::SdkInitialized;
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  int errorCode = 0;
  std::string errorMessage;
};

enum class BannerPosition { TopCenter, BottomCenter };

class AdsSdk {
 public:
  using Listener = std::function<void(const AdEvent&)>;

  // The key is kept for the session and never logged.
  static void SetSdkKey(const std::string& key);
  static void InitializeSdk();
  static bool IsInitialized();
  static void SetHasUserConsent(bool v);
  static void SetIsAgeRestrictedUser(bool v);
  static void SetDoNotSell(bool v);

  static int AddListener(Listener l);
  static void RemoveListener(int id);

  static void CreateBanner(const std::string& unit, BannerPosition pos);
  static void SetBannerBackgroundColor(const std::string& unit, float r, float g, float b, float a);
  static void ShowBanner(const std::string& unit);
  static void HideBanner(const std::string& unit);
  static bool IsBannerShowing(const std::string& unit);
  // Screen pixels a showing bottom banner covers (0 when none shows), so UI can stay above it.
  static int BottomBannerHeight();
  // Screen pixels a banner takes on a screen of this height, shown or not (to reserve room).
  static int BannerHeightFor(int screenHeight);

  static void LoadInterstitial(const std::string& unit);
  static bool IsInterstitialReady(const std::string& unit);
  static void ShowInterstitial(const std::string& unit);
  static void LoadRewardedAd(const std::string& unit);
  static bool IsRewardedAdReady(const std::string& unit);
  static void ShowRewardedAd(const std::string& unit);

  // The full-screen layer.
  struct Showing {
    bool active = false;
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    double secondsLeft = 0;  // countdown; the close button appears at 0
    bool closeable = false;
  };
  static Showing CurrentAd();
  static bool IsFullScreenAdShowing();
  // The close button in screen pixels (x, y of its bottom-left corner, width, height; origin
  // bottom-left, as touches are). A press there closes the ad once the countdown has run out.
  static glm::ivec4 CloseButtonRect();
  // The same close without a touch; ignored while the countdown runs.
  static bool PressClose();

  // Inspection for tests and the dev tools.
  struct UnitStats {
    int loadCalls = 0;     // LoadX calls
    int loadsStarted = 0;  // loads that were really started (not already loading or ready)
    int shows = 0;
  };
  static UnitStats Stats(const std::string& unit);
  static bool IsLoading(const std::string& unit);
  // Forgets every unit, listener and queued event and re-reads the settings (tests, shutdown).
  static void Reset();
};

}  // namespace engine
