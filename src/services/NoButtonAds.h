#pragma once
// The reward-video flow of ButtonAds without a button: waits for a video when none is ready
// and, if still none, does nothing.
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"

class NoButtonAds : public engine::Component {
 public:
  using Action = std::function<void()>;
  int64_t adsShowTime = 0;
  Action adsFinishCallback;

  void ShowAds(Action adsFinishCallback);
  void AdsFinish();

 private:
  void StartVideo();
};
