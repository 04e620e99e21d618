#pragma once
// A spinner that turns one degree a frame while shown and hides itself after a second.
#include "engine/scene/Component.h"

class WaitingView : public engine::Component {
 public:
  engine::ObjectRef icon;
  void VisitFields(engine::FieldVisitor& v) override { v.Field("icon", icon); }
  void OnEnable() override;
  void OnDisable() override { StopAllRoutines(); }
  void Close();

 private:
  static engine::Routine Spin(engine::Handle<WaitingView> self);
  static engine::Routine CloseLater(engine::Handle<WaitingView> self);
};

// A view with no behaviour of its own.
class ErrorView : public engine::Component {};
