#pragma once
// Turns a button into a watch-a-video button. Without a ready video it opens the wait screen
// and then, if still none, the no-video notice. The reward runs only for a video that ran
// more than 14 s of server time.
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

class ButtonAds : public engine::Component {
 public:
  using Action = std::function<void()>;
  static constexpr int kMinVideoSeconds = 14;

  int64_t adsShowTime = 0;
  engine::Handle<engine::Button> button;
  Action adsFinishCallback;
  Action adsBeforeCallback;

  void Init(Action adsFinishCallback, Action adsBeforeCallback);
  void ShowAds();
  void AdsFinish();
  void OnDisable() override { loadingCount_ = 0; }

 private:
  void StartVideo();
  int loadingCount_ = 0;
};
