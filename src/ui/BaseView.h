#pragma once
// Base of every view on the stack. The first enter runs InitOnce and finds the dimming
// backdrop (the child named "mask"); with touchMaskToClose a tap on it pops the top view.
#include "engine/scene/Component.h"
#include "ui/BaseContext.h"

class BaseView : public engine::Component {
 public:
  bool touchMaskToClose = false;
  bool alreadyInit = false;

  void VisitFields(engine::FieldVisitor& v) override { v.Field("touchMaskToClose", touchMaskToClose); }

  virtual void OnEnter(const ContextPtr& context);
  virtual void OnExit(const ContextPtr& context);
  virtual void OnPause(const ContextPtr& context) {}
  virtual void OnResume(const ContextPtr& context) {}
  virtual void InitOnce(const ContextPtr& context) {}

  void DestroySelf();
  engine::GameObject* Mask() const { return mask.Get(); }

 protected:
  engine::Handle<engine::GameObject> mask;
};
