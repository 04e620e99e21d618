/*
 * Rebuilds the full set of reminders from the notification rows whenever the app pauses or quits,
 * so a pause followed by a quit still leaves one set. Start looks at the data of the notification
 * that opened the app and records it. The boot stage puts the component on the root object.
 */
#include "services/LocalNotification.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/scene/GameObject.h"
#include "frame/BootStages.h"
#include "services/ServiceLinks.h"

PAIRFALL_COMPONENT_NAMED(VERodo::LocalNotification, "LocalNotification")

namespace VERodo {

void LocalNotification::Awake() { Instance = this; }

void LocalNotification::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LocalNotification::Start() {
  engine::LocalNotifications::Initialize(true);
  std::string data = engine::LocalNotifications::GetOpeningCustomData();
  // Empty data is taken as an ordinary start: no event, and the flag stays false.
  if (data.empty()) return;
  if (OpenFromNotificationEvent) OpenFromNotificationEvent();
  isAppOpenFromNotification = true;
  CustomData = data;
}

void LocalNotification::OnApplicationPause(bool paused) {
  if (paused) SendNotification();
  else engine::LocalNotifications::Initialize(true);
}

// On a desktop, closing the game is when the player leaves it.
void LocalNotification::OnApplicationQuit() { SendNotification(); }

void LocalNotification::SendNotification() {
  // Without cancelling first, every loss of focus would add another full set.
  engine::LocalNotifications::CancelAll();
  std::vector<engine::ScheduledNotification> batch;
  for (const auto& row : ServiceLinks::NotificationRows()) {
    engine::ScheduledNotification n;
    n.title = row.title;
    n.content = row.content;
    n.customData = row.customData;
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    int count = row.repeat > 0 ? kRepeatDays : 1;
    for (int j = 0; j < count; ++j) {
      // Delays count from the moment of sending. A repeating row with timeDelay 3600 gives 3600,
      // 90000, 176400 and so on, the last one 29 days after the first.
      n.delaySeconds = int64_t{row.timeDelay} + int64_t{j} * 86400;
      batch.push_back(n);
    }
  }
  engine::LocalNotifications::Schedule(batch);
}

}  // namespace VERodo

PAIRFALL_BOOT_STAGE(BootStage::LocalNotification, "LocalNotification", [](engine::GameObject* root) {
  // The check keeps a repeated boot from adding a second component.
  if (root && !root->GetComponent<VERodo::LocalNotification>()) root->AddComponent<VERodo::LocalNotification>();
  return engine::RoutineHandle();
})
