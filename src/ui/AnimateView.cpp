/*
 * Records each trigger, even without an animator, then sends it to every IAnimatorTriggers
 * component.
 */
#include "ui/AnimateView.h"

#include "engine/scene/GameObject.h"

void AnimateView::Fire(const std::string& trigger) {
  last_ = trigger;
  engine::GameObject* a = _animator.Get();
  if (!a) return;
  for (auto& c : a->Components())
    if (auto* t = dynamic_cast<IAnimatorTriggers*>(c.get())) t->SetTrigger(trigger);
}
