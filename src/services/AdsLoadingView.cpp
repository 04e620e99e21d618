/*
 * Waits for a rewarded video, checking once a second, and pops the top context when one is ready
 * or the countdown ends. OnExit then runs the callback stored in the context and destroys the
 * view.
 */
#include "services/AdsLoadingView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "services/LTLocalization.h"
#include "services/PluginManager.h"
#include "services/ServiceLinks.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(AdsLoadingView)

void AdsLoadingView::InitOnce(const ContextPtr&) {
  if (auto* t = gameObject()->FindChild("bg/time")) timeText = t->GetComponent<engine::Text>();
  if (auto* n = gameObject()->FindChild("notice")) noticeText = n->GetComponent<engine::Text>();
  StartRoutine(Countdown(engine::Handle<AdsLoadingView>(this)));
}

engine::Routine AdsLoadingView::Countdown(engine::Handle<AdsLoadingView> self) {
  // The handle is read again after each wait, so the routine ends if the view is gone. Starting
  // from 5 the text shows 4, 3, 2, 1, 0, and the pop comes after about five seconds.
  while (AdsLoadingView* v = self.Get()) {
    if (!PluginManager::Instance().IsRewardedAdsReady() && v->timeLeft > 0) {
      v->timeLeft--;
      if (v->timeText) v->timeText->SetText(std::to_string(v->timeLeft));
      co_await engine::Seconds(1);
      continue;
    }
    if (v->noticeText) v->noticeText->SetText(VERodo::LTLocalization::GetText("try_again_later"));
    ContextManager::Instance().Pop();
    co_return;
  }
}

void AdsLoadingView::OnExit(const ContextPtr& context) {
  if (exited_) return;
  // Set before the callback runs, so an exit triggered from inside it returns at once.
  exited_ = true;
  BaseView::OnExit(context);
  if (auto* c = dynamic_cast<AdsLoadingViewContext*>(context.get()); c && c->waitFinishCallback) {
    auto cb = c->waitFinishCallback;
    cb();
  }
  DestroySelf();
}

void AdsLoadingView::OnPause(const ContextPtr&) { gameObject()->SetActive(false); }

void AdsLoadingView::OnResume(const ContextPtr& context) {
  // Popped on the next frame, on the root: the stack is still in the middle of its own pop.
  if (engine::Component* root = ServiceLinks::Root()) root->StartRoutine(PopLater(context));
}

engine::Routine AdsLoadingView::PopLater(ContextPtr context) {
  co_await engine::NextFrame();
  // Another view may have come on top during the frame; popping without this check would close
  // that one.
  if (ContextManager::Instance().PeekOrNull() == context) ContextManager::Instance().Pop();
}
