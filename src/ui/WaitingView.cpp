/*
 * Runs two routines whenever the view is enabled, one turning the icon and one hiding the view.
 * Disabling stops both, so showing it again starts a full second.
 */
#include "ui/WaitingView.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"

void WaitingView::OnEnable() {
  StartRoutine(Spin(this));
  StartRoutine(CloseLater(this));
}

void WaitingView::Close() { gameObject()->SetActive(false); }

// The handle is tested after each frame's wait, since the view may be gone.
engine::Routine WaitingView::Spin(engine::Handle<WaitingView> self) {
  while (self) {
    if (engine::GameObject* i = self->icon.Get()) {
      engine::Transform& t = i->transform();
      t.localRotation = t.localRotation * glm::angleAxis(glm::radians(-1.0f), glm::vec3(0, 0, 1));
    }
    co_await engine::NextFrame();
  }
}

engine::Routine WaitingView::CloseLater(engine::Handle<WaitingView> self) {
  co_await engine::Seconds(1.0);
  if (self) self->Close();
}
