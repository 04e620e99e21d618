#include "frame/StartSceneManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/SceneNavigation.h"
#include "frame/StartHooks.h"
#include "frame/VERodoFramework.h"

PAIRFALL_COMPONENT_NAMED(VERodo::StartSceneManager, "StartSceneManager")

namespace VERodo {

void StartSceneManager::Start() {
  engine::Handle<StartSceneManager> self(this);
  VERodoFramework::Instance()->Init([self] {
    if (StartSceneManager* s = self.Get()) s->Init();
  });
}

void StartSceneManager::Init() {
  VERodoFramework* root = VERodoFramework::Instance();
  StartHooks::AddGlobal(root->gameObject());
  if (auto* k = kochavaObject.Get()) k->SetActive(true);
  bool showNormation = false;
  if (root->BootUpTimes() - 1 > 0) showNormation = StartHooks::HaveCashOut(kochavaObject.Get());
  if (auto* n = normationTextRoot.Get()) n->SetActive(showNormation);
  StartHooks::GoHome(&StartSceneManager::OnHomeShown);
}

void StartSceneManager::OnHomeShown() { StartHooks::AfterHomeShown(); }

}  // namespace VERodo
