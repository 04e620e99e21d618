#pragma once
// What the start scene asks of subsystems built above the frame (global state, attribution,
// the offer dialog). Each is a real operation looked up at run time: a subsystem that is not
// linked in is reported in the log and skipped.
#include <functional>

namespace engine {
class GameObject;
}

namespace VERodo {

class StartHooks {
 public:
  // Adds the game's global-state component ("Global") to the root.
  static void AddGlobal(engine::GameObject* root);
  // The attribution handler's cash-out answer (on the attribution object), false without one.
  static bool HaveCashOut(engine::GameObject* kochavaObject);
  // Goes home through the curtain (the global state's navigation when it exists).
  static void GoHome(std::function<void()> callback);
  // After the home scene is shown: the special offer for players past level 3.
  static void AfterHomeShown();

  static inline std::function<bool(engine::GameObject*)> haveCashOut;
  static inline std::function<void(std::function<void()>)> goHome;
  static inline std::function<void()> afterHomeShown;
};

}  // namespace VERodo
