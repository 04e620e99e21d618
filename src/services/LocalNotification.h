#pragma once
// Reminder notifications from the notification table, scheduled whenever the app loses focus
// (or is closed); reports whether the app was opened from one.
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace VERodo {

class LocalNotification : public engine::Component {
 public:
  static inline LocalNotification* Instance = nullptr;

  std::function<void()> OpenFromNotificationEvent;
  std::string CustomData;
  bool isAppOpenFromNotification = false;
  bool IsAppOpenFromNotification() const { return isAppOpenFromNotification; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Cancels the game's pending notifications, then schedules one per row (30 daily ones for
  // a repeating row).
  void SendNotification();

  static constexpr int kRepeatDays = 30;
};

}  // namespace VERodo
