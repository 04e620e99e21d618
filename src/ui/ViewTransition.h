#pragma once
// Pop-in and pop-out scale animations for views.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

class ViewTransition {
 public:
  // Scale popScale -> addScale over popTime (OutBack), then callback.
  static engine::Tween PopIn(engine::GameObject* view, float popTime, float popScale,
                             std::function<void()> callback = nullptr, float addScale = 1.0f);
  // Scale -> popScale over popTime (InBack), then callback.
  static engine::Tween PopOut(engine::GameObject* view, float popTime, float popScale, std::function<void()> callback);
};
