/*
 * Pops a dialog's panel in on enter and shrinks it on exit, switching the mask along with it.
 * BaseView::OnEnter has to run first because it finds the mask. Tweens collect in tweens_ until
 * OnDestroy kills them.
 */
#include "ui/BounceInOutView.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

void BounceInOutView::OnEnter(const ContextPtr& context) {
  BaseView::OnEnter(context);
  if (engine::GameObject* m = Mask()) m->SetActive(true);
  else engine::log::Error("UI: view {} has no child named \"mask\"", gameObject()->name());
  engine::GameObject* root = bounceRootTransform.Get();
  if (!root) return;
  engine::Transform& t = root->transform();
  t.localScale = glm::vec3(0.0f);
  // Read before the panel is moved, since this is where the move tween must end.
  glm::vec3 home = t.position();
  t.SetPosition(startWorldPosition);
  tweens_.push_back(engine::Tween::Scale(t, 1.0f, 0.3f).SetEase(engine::Ease::OutBack));
  tweens_.push_back(engine::Tween::Move(t, home, 0.3f).SetEase(engine::Ease::OutBack));
}

void BounceInOutView::OnExit(const ContextPtr& context, std::function<void()> exitOverCallback) {
  // Runs the context's close callback at once, before the shrink starts.
  BaseView::OnExit(context);
  if (engine::GameObject* m = Mask()) m->SetActive(false);
  engine::GameObject* root = bounceRootTransform.Get();
  // Without a panel there is nothing to wait for, so the caller's callback still runs.
  if (!root) {
    if (exitOverCallback) exitOverCallback();
    return;
  }
  tweens_.push_back(engine::Tween::Scale(root->transform(), 0.0f, 0.3f)
                        .SetEase(engine::Ease::InBack)
                        .OnComplete([cb = std::move(exitOverCallback)] {
                          if (cb) cb();
                        }));
}

void BounceInOutView::OnDestroy() {
  // The panel may live outside this object; its tweens must not outlive the view.
  for (auto& tw : tweens_) tw.Kill();
  tweens_.clear();
}
