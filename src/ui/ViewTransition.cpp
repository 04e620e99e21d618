/*
 * Wraps scale tweens for views and runs the optional callback when they complete. A null view
 * yields an empty Tween and its callback is never run.
 */
#include "ui/ViewTransition.h"

#include "engine/scene/GameObject.h"

engine::Tween ViewTransition::PopIn(engine::GameObject* view, float popTime, float popScale,
                                    std::function<void()> callback, float addScale) {
  if (!view) return {};
  // The tween is given only its end value, so the starting scale must be in place first.
  view->transform().localScale = glm::vec3(popScale);
  return engine::Tween::Scale(view->transform(), addScale, popTime)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([cb = std::move(callback)] {
        if (cb) cb();
      });
}

engine::Tween ViewTransition::PopOut(engine::GameObject* view, float popTime, float popScale,
                                     std::function<void()> callback) {
  if (!view) return {};
  // Starts from the view's present scale, so it can follow an unfinished pop-in.
  return engine::Tween::Scale(view->transform(), popScale, popTime)
      .SetEase(engine::Ease::InBack)
      .OnComplete([cb = std::move(callback)] {
        if (cb) cb();
      });
}
