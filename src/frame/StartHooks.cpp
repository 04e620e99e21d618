/*
 * Forwards the start scene's requests to functions set at run time, with a fallback for each one
 * left unset.
 */
#include "frame/StartHooks.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/SceneNavigation.h"

namespace VERodo {

void StartHooks::AddGlobal(engine::GameObject* root) {
  // Creating the component by its registered name avoids a compile-time dependency on its class.
  auto global = engine::ComponentRegistry::Create("Global");
  if (!global) {
    engine::log::Warn("START: no global game state in this build; going home without it");
    return;
  }
  root->AddComponent(std::move(global));
}

bool StartHooks::HaveCashOut(engine::GameObject* kochavaObject) {
  return haveCashOut ? haveCashOut(kochavaObject) : false;
}

void StartHooks::GoHome(std::function<void()> callback) {
  // An installed hook takes over the whole navigation, including running the callback.
  if (goHome) goHome(std::move(callback));
  else SceneNavigation::Go(kHomeScene, std::move(callback));
}

void StartHooks::AfterHomeShown() {
  if (afterHomeShown) afterHomeShown();
}

}  // namespace VERodo
