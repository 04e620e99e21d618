#pragma once
// The wait screen of a reward button: counts down from 5 while no video is ready, then closes
// itself. Covered, it hides; resumed, it pops its own context, so no dead context is left on
// the stack under the dialogs that follow.
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

class AdsLoadingView : public BaseView {
 public:
  engine::Text* timeText = nullptr;    // "bg/time"
  engine::Text* noticeText = nullptr;  // "notice"
  int timeLeft = 5;

  void InitOnce(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void OnPause(const ContextPtr& context) override;
  void OnResume(const ContextPtr& context) override;

 private:
  static engine::Routine Countdown(engine::Handle<AdsLoadingView> self);
  static engine::Routine PopLater(ContextPtr context);
  bool exited_ = false;
};
