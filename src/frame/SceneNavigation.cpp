/*
 * Chains curtain, scene load and callback; without a curtain the load and the callback still
 * happen.
 */
#include "frame/SceneNavigation.h"

#include "engine/core/Log.h"
#include "frame/Scenes.h"
#include "frame/Transition.h"
#include "frame/ZQEventManager.h"

namespace VERodo {

void SceneNavigation::Go(int index, std::function<void()> callback) {
  Transition* curtain = Transition::Instance();
  if (curtain) curtain->FadeIn();
  // The load outlasts this call, so the callbacks hold the curtain weakly.
  engine::Handle<Transition> t(curtain);
  auto onLoading = [t](float p) {
    if (Transition* c = t.Get()) c->ShowProgressPercent(p);
  };
  auto onFinish = [t, index, callback] {
    Transition* c = t.Get();
    if (index == kHomeScene) {
      if (c) c->FadeOut(callback);
      else if (callback) callback();
      return;
    }
    if (c) c->FadeOut(nullptr);
    ZQEventManager::Instance().Notify(ZQEventType::TRACKING, {});
    if (callback) callback();
  };
  // The half-second delay exceeds the curtain's 0.3 s fade, so the old scene is normally covered
  // before it is unloaded.
  Scenes::Instance()->LoadAsync(index, onLoading, onFinish, 0.5f);
}

}  // namespace VERodo
