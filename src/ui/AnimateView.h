#pragma once
// A view driven by an animation controller: enter, exit, pause and resume only fire the
// trigger of the same name on `_animator`.
#include <string>

#include "ui/BaseView.h"

// Implemented by animation controllers that take named triggers.
struct IAnimatorTriggers {
  virtual ~IAnimatorTriggers() = default;
  virtual void SetTrigger(const std::string& name) = 0;
};

class AnimateView : public BaseView {
 public:
  engine::ObjectRef _animator;

  void VisitFields(engine::FieldVisitor& v) override {
    BaseView::VisitFields(v);
    v.Field("_animator", _animator);
  }
  void OnEnter(const ContextPtr&) override { Fire("OnEnter"); }
  void OnExit(const ContextPtr&) override { Fire("OnExit"); }
  void OnPause(const ContextPtr&) override { Fire("OnPause"); }
  void OnResume(const ContextPtr&) override { Fire("OnResume"); }
  const std::string& lastTrigger() const { return last_; }

 private:
  void Fire(const std::string& trigger);
  std::string last_;
};
