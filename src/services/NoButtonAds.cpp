/*
 * Plays a rewarded video and runs the finish action once enough time has passed. ShowAds stores
 * the action and starts at once if a video is ready, or else pushes a loading view whose callback
 * checks again.
 */
#include "services/NoButtonAds.h"

#include "engine/core/ComponentRegistry.h"
#include "services/ButtonAds.h"
#include "services/PluginManager.h"
#include "services/ServiceLinks.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(NoButtonAds)

void NoButtonAds::ShowAds(Action finish) {
  adsFinishCallback = std::move(finish);
  if (PluginManager::Instance().IsRewardedAdsReady()) {
    StartVideo();
    return;
  }
  // The view may outlast this component, so its callback goes through a handle.
  engine::Handle<NoButtonAds> self(this);
  ContextManager::Instance().Push(std::make_shared<AdsLoadingViewContext>([self] {
    NoButtonAds* a = self.Get();
    if (a && PluginManager::Instance().IsRewardedAdsReady()) a->StartVideo();
  }));
}

void NoButtonAds::StartVideo() {
  adsShowTime = ServiceLinks::ServerNow();
  engine::Handle<NoButtonAds> self(this);
  PluginManager::Instance().ShowRewardAds([self] {
    if (NoButtonAds* a = self.Get()) a->AdsFinish();
  });
}

void NoButtonAds::AdsFinish() {
  // The comparison is strict: a video lasting exactly kMinVideoSeconds does not run the action.
  if (adsFinishCallback && ServiceLinks::ServerNow() - adsShowTime > ButtonAds::kMinVideoSeconds) adsFinishCallback();
}
