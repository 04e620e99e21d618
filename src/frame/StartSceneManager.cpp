/*
 * Waits for the framework to boot, then prepares the start scene's objects and leaves for home.
 * Start hands Init to the framework as its finish callback, and Init hands OnHomeShown to the
 * navigation.
 */
#include "frame/StartSceneManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/SceneNavigation.h"
#include "frame/GameHooks.h"
#include "frame/VERodoFramework.h"

PAIRFALL_COMPONENT_NAMED(VERodo::StartSceneManager, "StartSceneManager")

namespace VERodo {

void StartSceneManager::Start() {
  // The handle lets a boot that ends after this component is destroyed do nothing.
  engine::Handle<StartSceneManager> self(this);
  VERodoFramework::Instance()->Init([self] {
    if (StartSceneManager* s = self.Get()) s->Init();
  });
}

void StartSceneManager::Init() {
  VERodoFramework* root = VERodoFramework::Instance();
  const GameHooks& hooks = Hooks();
  if (hooks.addGlobal) hooks.addGlobal(root->gameObject());
  else engine::log::Warn("START: no global game state in this build; going home without it");
  if (auto* k = kochavaObject.Get()) k->SetActive(true);
  bool showNormation = false;
  // The hook is asked only from a count of 2 on: 1 - 1 = 0 fails, 2 - 1 = 1 passes. Otherwise the
  // text stays hidden.
  if (root->BootUpTimes() - 1 > 0 && hooks.haveCashOut) showNormation = hooks.haveCashOut(kochavaObject.Get());
  if (auto* n = normationTextRoot.Get()) n->SetActive(showNormation);
  if (hooks.goHome) hooks.goHome(&StartSceneManager::OnHomeShown);
  else SceneNavigation::Go(kHomeScene, &StartSceneManager::OnHomeShown);
}

void StartSceneManager::OnHomeShown() {
  if (const GameHooks& hooks = Hooks(); hooks.afterHomeShown) hooks.afterHomeShown();
}

}  // namespace VERodo
