/*
 * Turns pointer events into clicks and a held-down scale: a press shrinks the node, Release
 * restores it on pointer up or on disable, and clicks pass through Press, which checks the state
 * again.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
  if (!interactable) return false;
  for (GameObject* g = gameObject(); g; g = g->GetParent())
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled() && !cg->interactable) return false;
  return true;
}

void Button::Press() {
  if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
  // A second finger is ignored while held; otherwise the shrunk scale would be saved as the rest
  // scale.
  if (!IsInteractable() || pressed_) return;
  pressed_ = true;
  restScale_ = transform().localScale;
  transform().localScale = restScale_ * pressedScale;
}

void Button::Release() {
  if (!pressed_) return;
  pressed_ = false;
  // Only undo our own change: a tween that rescaled the node meanwhile keeps its value.
  if (transform().localScale == restScale_ * pressedScale) transform().localScale = restScale_;
}

void Button::OnPointerUp(PointerEventData&) { Release(); }
void Button::OnDisable() { Release(); }

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace engine
