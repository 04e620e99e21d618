#pragma once
// The base of most dialogs: on enter the mask shows and the panel pops in from
// startWorldPosition (scale 0 -> 1 and a move back to its place, 0.3 s, OutBack).
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"
#include "ui/BaseView.h"

class BounceInOutView : public BaseView {
 public:
  engine::ObjectRef bounceRootTransform;
  glm::vec3 startWorldPosition{0.0f};

  void VisitFields(engine::FieldVisitor& v) override {
    BaseView::VisitFields(v);
    v.Field("bounceRootTransform", bounceRootTransform);
    v.Field("startWorldPosition", startWorldPosition);
  }

  void OnEnter(const ContextPtr& context) override;
  using BaseView::OnExit;
  // Closes with a shrink of the panel (0.3 s, InBack), then runs exitOverCallback.
  virtual void OnExit(const ContextPtr& context, std::function<void()> exitOverCallback);
  void OnDestroy() override;

 protected:
  std::vector<engine::Tween> tweens_;
};
