/*
 * Turns elapsed time into eased progress and runs the waiting steps around a scene change. Process
 * only computes progress and whether to go on; Prepare picks a routine from the current state. The
 * routines hold the component by handle and look it up again after their waits, because it can be
 * destroyed while they are suspended.
 */
#include "frame/SMFadeTransition.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "frame/ZQEventManager.h"

PAIRFALL_COMPONENT_NAMED(VERodo::SMFadeTransition, "SMFadeTransition")

namespace VERodo {

// Eases with 3x² - 2x³: d = 2 and t = 0.5 give x = 0.25 and a result of about 0.156. A zero or
// negative d counts as finished, which also avoids the division.
float SmoothProgress(float d, float t) {
  if (d <= 0) return 1.0f;
  float x = std::clamp(t / d, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

void SMFadeTransition::Awake() {
  if (auto* img = gameObject()->FindChild("Canvas/Image")) image = img->GetComponent<engine::Image>();
  camera = gameObject()->FindChild("Camera");
  gameObject()->MarkDontDestroyOnLoad();
}

void SMFadeTransition::OnDisable() {
  if (auto* anim = skeletonAnimation.Get()) anim->gameObject()->SetActive(false);
}

bool SMFadeTransition::Process(float elapsedTime) {
  // In feeds the remaining time, so progress falls from 1 to 0; the other states rise from 0 to 1.
  progress = state == SMTransitionState::In ? SmoothProgress(duration, duration - elapsedTime)
                                            : SmoothProgress(duration, elapsedTime);
  return elapsedTime < duration;
}

engine::RoutineHandle SMFadeTransition::Prepare() {
  engine::Handle<SMFadeTransition> self(this);
  if (state == SMTransitionState::In) return StartRoutine(PrepareIn(self));
  if (state == SMTransitionState::Out) return StartRoutine(PrepareOut(self));
  return {};
}

engine::Routine SMFadeTransition::PrepareIn(engine::Handle<SMFadeTransition> self) {
  co_await engine::Seconds(0.5);
  SMFadeTransition* t = self.Get();
  if (!t) co_return;
  if (auto* anim = t->skeletonAnimation.Get()) anim->gameObject()->SetActive(true);
  ZQEventManager::Instance().Notify(ZQEventType::SCENE_LOAD_FINISH, {});
  if (auto* anim = t->skeletonAnimation.Get()) anim->SetAnimation(0, "active", false);
}

engine::Routine SMFadeTransition::PrepareOut(engine::Handle<SMFadeTransition> self) {
  SMFadeTransition* t = self.Get();
  if (!t) co_return;
  float d = t->duration, elapsed = 0;
  // The fade starts from the alpha the image already has: from 0.4, halfway through, it is 0.4 +
  // 0.6 * 0.5 = 0.7.
  float startAlpha = t->image.Get() ? t->image->color.a : 1.0f;
  while (elapsed < d) {
    elapsed += engine::Time::deltaTime();
    if (auto* img = self.Get() ? self->image.Get() : nullptr)
      img->color.a = startAlpha + (1.0f - startAlpha) * std::clamp(elapsed / d, 0.0f, 1.0f);
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(0.1);
  t = self.Get();
  if (!t) co_return;
  if (auto* anim = t->skeletonAnimation.Get()) {
    anim->gameObject()->SetActive(true);
    engine::Handle<engine::SkeletonAnimation> ha(anim);
    // The callback runs after this routine may have ended, so it holds the animation weakly.
    anim->SetAnimation(0, "enter", false, [ha] {
      if (auto* a = ha.Get()) a->SetAnimation(0, "active", false);
    });
  }
}

}  // namespace VERodo
