/*
 * A click leads to ShowAds, which runs the before-callback and then starts the video, directly or
 * after the wait screen. StartVideo stamps the server time, and AdsFinish measures against that
 * stamp before it pays out through the finish callback.
 */
#include "services/ButtonAds.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "services/PluginManager.h"
#include "services/ServiceLinks.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(ButtonAds)

void ButtonAds::Init(Action finish, Action before) {
  button = gameObject()->GetComponent<engine::Button>();
  adsFinishCallback = std::move(finish);
  adsBeforeCallback = std::move(before);
  if (engine::Button* b = button.Get()) {
    // Clearing first keeps a second Init from making one click call ShowAds twice; it also drops
    // listeners added elsewhere.
    b->onClick.RemoveAllListeners();
    engine::Handle<ButtonAds> self(this);
    b->onClick.AddListener([self] {
      if (ButtonAds* a = self.Get()) a->ShowAds();
    });
  }
  if (auto* notice = gameObject()->FindChild("notice")) notice->SetActive(false);
}

void ButtonAds::ShowAds() {
  ServiceLinks::PlayTone("ui_button_clidk");
  if (adsBeforeCallback) adsBeforeCallback();
  if (PluginManager::Instance().IsRewardedAdsReady()) {
    StartVideo();
    return;
  }
  ++loadingCount_;
  engine::Handle<ButtonAds> self(this);
  ContextManager::Instance().Push(std::make_shared<AdsLoadingViewContext>([self] {
    ButtonAds* a = self.Get();
    if (!a) return;  // the button went away while waiting
    // Readiness is asked again because a video may have loaded during the wait.
    if (PluginManager::Instance().IsRewardedAdsReady()) a->StartVideo();
    else ContextManager::Instance().Push(std::make_shared<NoAdsTipsViewContext>());
  }));
}

void ButtonAds::StartVideo() {
  adsShowTime = ServiceLinks::ServerNow();
  // The stored callback reaches the button through a weak handle: it may be gone by then.
  engine::Handle<ButtonAds> self(this);
  PluginManager::Instance().ShowRewardAds([self] {
    if (ButtonAds* a = self.Get()) a->AdsFinish();
  });
}

void ButtonAds::AdsFinish() {
  // The comparison is strict: a video stamped at 100 earns nothing at 114 but does at 115.
  if (adsFinishCallback && ServiceLinks::ServerNow() - adsShowTime > kMinVideoSeconds) adsFinishCallback();
}
