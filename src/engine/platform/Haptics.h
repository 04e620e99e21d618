#pragma once
// Stand-in for the phone's haptics service: each call logs one line and is counted by kind,
// so tests can read what the game asked for.
namespace engine {

enum class HapticKind { Selection = 0, Default = 1, Vibrate = 2 };

class Haptics {
 public:
  static void Selection();  // the light selection tick
  static void Default();    // the service's default vibration
  static void Vibrate();    // the device's plain vibration
  static int Count(HapticKind kind);
  static int Total();
  static void ResetCounts();
};

}  // namespace engine
