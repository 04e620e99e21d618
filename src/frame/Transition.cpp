/*
 * Drives the curtain with two routines: one fades the background's alpha, the other moves the
 * progress fill towards a target. FadeIn shows the object, blocks touches and starts both;
 * ShowProgressPercent then only changes the target and step. FadeOut fills the bar, fades, and
 * hides the object and releases touches before its callback runs.
 */
#include "frame/Transition.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

PAIRFALL_COMPONENT_NAMED(VERodo::Transition, "Transition")

namespace VERodo {

void Transition::OnAwake() {
  if (!background) {
    if (auto* cg = gameObject()->GetComponentInChildren<engine::CanvasGroup>(true)) background.Set(cg);
  }
  if (engine::Image* fill = progress.Get()) {
    // The bar to show or hide is the fill's parent, or the fill itself when it has none.
    engine::GameObject* p = fill->gameObject()->GetParent();
    progressBar = p ? p : fill->gameObject();
  }
}

void Transition::BlockTouches(bool on) {
  curtainUp_ = on;
  engine::Input::SetTouchBlocked(on);
  if (auto* cg = background.Get()) cg->blocksRaycasts = on;
}

void Transition::SetFadeHandle(engine::RoutineHandle h) {
  // Stopping the earlier fade keeps two routines from writing the same alpha.
  fadeHandle_.Stop();
  fadeHandle_ = h;
}

void Transition::FadeIn() {
  // Activation comes first because the routines below start only on an active, enabled component.
  StartTransition(true);
  BlockTouches(true);
  current = target = step = 0;
  if (auto* fill = progress.Get()) fill->fillAmount = 0;
  progressHandle_.Stop();
  if (IsActiveAndEnabled()) progressHandle_ = StartRoutine(ProgressRoutine(engine::Handle<Transition>(this)));
  engine::Handle<Transition> self(this);
  auto done = [] {};
  if (!IsActiveAndEnabled()) return;  // no curtain to show (no background)
  SetFadeHandle(StartRoutine(FadeRoutine(background.Get(), 0, 1, 0.3f, done)));
}

void Transition::FadeOut(Callback callback) {
  progressHandle_.Stop();
  progressHandle_ = engine::RoutineHandle();
  if (auto* fill = progress.Get()) fill->fillAmount = 1;
  engine::Handle<Transition> self(this);
  auto done = [self, callback] {
    if (Transition* t = self.Get()) {
      t->StartTransition(false);
      t->BlockTouches(false);
    } else {
      // The touch block is global, so it must be lifted even when the curtain no longer exists.
      engine::Input::SetTouchBlocked(false);
    }
    if (callback) callback();
  };
  // No routine can run here, so the cleanup and the callback happen at once.
  if (!IsActiveAndEnabled()) {
    done();
    return;
  }
  SetFadeHandle(StartRoutine(FadeRoutine(background.Get(), 1, 0, 0.3f, done)));
}

// This overload only fades: activation, touches and the progress bar are left to the caller, who
// also owns the returned handle.
engine::RoutineHandle Transition::FadeIn(float duration, Callback callback) {
  if (!IsActiveAndEnabled()) {
    if (callback) callback();
    return {};
  }
  return StartRoutine(FadeRoutine(background.Get(), 0, 1, duration, std::move(callback)));
}

engine::RoutineHandle Transition::FadeOut(float duration, Callback callback) {
  if (!IsActiveAndEnabled()) {
    if (callback) callback();
    return {};
  }
  return StartRoutine(FadeRoutine(background.Get(), 1, 0, duration, std::move(callback)));
}

void Transition::StartTransition(bool isOpen) {
  if (!background) return;
  if (auto* g = group.Get()) g->SetActive(isOpen);
  gameObject()->SetActive(isOpen);
}

void Transition::ShowProgressPercent(float percent) {
  if (!progress) return;
  Calculate(percent);
}

void Transition::Calculate(float newTarget) {
  target = newTarget;
  // The step is added once per frame. From 0.4 to 1 it is 0.6 / 6 = 0.1, about six frames if no
  // new call comes; below 1 it exceeds the gap, so the next advance lands on the target.
  step = (target - current) / (target < 1.0f ? 0.3f : 6.0f);
}

void Transition::ShowProgressBar(bool show) {
  // Without a fill image there is no bar to show.
  if (!progress) return;
  if (auto* bar = progressBar.Get()) bar->SetActive(show);
}

engine::Routine Transition::FadeRoutine(engine::Handle<engine::CanvasGroup> cg, float from, float to, float duration,
                                        Callback done) {
  // Nothing to fade: the callback still runs, so no navigation step is lost.
  if (cg.Get()) {
    float elapsed = 0;
    while (elapsed < duration) {
      elapsed += engine::Time::deltaTime();
      // The last frame can overshoot the duration, hence the clamp.
      if (auto* c = cg.Get()) c->alpha = std::clamp(from + (to - from) * (elapsed / duration), 0.0f, 1.0f);
      co_await engine::NextFrame();
    }
    // This also sets the end value when the duration is zero and the loop never ran.
    if (auto* c = cg.Get()) c->alpha = to;
  }
  if (done) done();
}

engine::Routine Transition::ProgressRoutine(engine::Handle<Transition> self) {
  while (true) {
    Transition* t = self.Get();
    if (!t || !t->progress) co_return;
    // The fill never moves back: a target below current is ignored. After reaching its target the
    // routine keeps waiting for a higher one until it is stopped.
    if (t->current < t->target) {
      t->current = std::min(t->target, t->current + t->step);
      t->progress->fillAmount = t->current;
    }
    co_await engine::NextFrame();
  }
}

}  // namespace VERodo
