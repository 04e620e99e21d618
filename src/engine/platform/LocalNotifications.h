#pragma once
// Stand-in for the local-notification service. Scheduled notifications are kept as a JSON
// array in "notifications.json" in the storage folder (title, content, fire time, delay,
// icons, custom data), so a player or a test can see what would fire and when. The app was
// opened from a notification when the setting "notification_open_data" (or the environment
// variable PAIRFALL_CFG_NOTIFICATION_OPEN_DATA) carries that notification's custom data.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ScheduledNotification {
  std::string title;
  std::string content;
  int64_t delaySeconds = 0;
  int64_t fireAt = 0;  // device clock, seconds since 1970
  std::string smallIcon;
  std::string largeIcon;
  std::string customData;
};

class LocalNotifications {
 public:
  static void Initialize(bool clearBadge);
  static bool IsInitialized();
  static void Schedule(const ScheduledNotification& n);
  static void Schedule(const std::vector<ScheduledNotification>& batch);  // one file write
  // Cancels every pending notification of this app.
  static void CancelAll();
  static std::vector<ScheduledNotification> Pending();
  // Custom data of the notification that opened the app; empty if none.
  static std::string GetOpeningCustomData();
  static void Reset();  // tests: forget the in-memory state (the file stays)
};

}  // namespace engine
