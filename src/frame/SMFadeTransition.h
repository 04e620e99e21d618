#pragma once
// A fade for the platform transition kit's cycle: fades its image in, plays the skeletal
// "enter" then "active" clips, and reports the end of a scene load. Nothing in the game
// starts that cycle; a scene that holds this component drives it through Process/Prepare.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace VERodo {

enum class SMTransitionState { In = 0, Out = 1, Hold = 2 };

class SMFadeTransition : public engine::Component {
 public:
  float duration = 1.0f;
  float progress = 0.0f;
  SMTransitionState state = SMTransitionState::Out;
  engine::ComponentRef<engine::SkeletonAnimation> skeletonAnimation;
  engine::Handle<engine::Image> image;
  engine::Handle<engine::GameObject> camera;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("duration", duration);
    v.Enum("state", state);
    v.Field("skeletonAnimation", skeletonAnimation);
  }
  void Awake() override;
  void OnDisable() override;

  // The kit's per-frame question: still running at this elapsed time?
  bool Process(float elapsedTime);
  // The kit's preparation step for the current state (a routine).
  engine::RoutineHandle Prepare();

 private:
  static engine::Routine PrepareIn(engine::Handle<SMFadeTransition> self);
  static engine::Routine PrepareOut(engine::Handle<SMFadeTransition> self);
};

// Smooth step of t between 0 and d, as the kit computes progress.
float SmoothProgress(float d, float t);

}  // namespace VERodo
