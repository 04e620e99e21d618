#pragma once
// The few operations of other subsystems that the platform services call, gathered in one
// place: server time, the ad refresh timer, the profile's ad count, the event bus, the
// framework root, the click tone and the view stack.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace ServiceLinks {

// Server time in seconds (time service at start-up plus whole seconds of the game clock).
int64_t ServerNow();
// The countdown timer "ads_refresh" exists and is ready.
bool AdsRefreshTimerReady();
// One more rewarded video watched, in the profile.
void AddProfileAdsCount();
void NotifyRewardAdsFinish();
// The framework root component (timed calls that must outlive scenes run on it).
engine::Component* Root();
void PlayTone(const std::string& name);
// The profile's stageCount.
int ProfileStageCount();
// The app's package identifier.
std::string PackageIdentifier();
struct NotificationRow {
  int timeDelay = 0;
  std::string title, content, customData;
  int repeat = 0;
};
// The rows of the notification table, in table order.
std::vector<NotificationRow> NotificationRows();
// MD5 of the UTF-8 text as 32 lower-case hexadecimal digits.
std::string Md5Sum(const std::string& text);

}  // namespace ServiceLinks
