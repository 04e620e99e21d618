/*
 * Declares the curtain's state and its two sets of fades. The versions without a duration manage
 * the whole curtain, touches and progress included, while the timed ones change only the
 * background's alpha and return a handle. Progress reports set target and step, and a routine
 * moves current after them.
 */
#pragma once
// The loading curtain: a full-screen fade layer with a progress bar that covers a scene
// change. Touches are blocked from FadeIn until the end of FadeOut.
#include <functional>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "frame/Singletons.h"

namespace VERodo {

class Transition : public SingletonBindAlive<Transition> {
 public:
  using Callback = std::function<void()>;

  engine::ObjectRef group;
  engine::ComponentRef<engine::CanvasGroup> background;
  engine::ComponentRef<engine::Image> progress;
  // Derived from progress in OnAwake, so it is not a visited field.
  engine::Handle<engine::GameObject> progressBar;
  float current = 0, target = 0, step = 0;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("group", group);
    v.Field("background", background);
    v.Field("progress", progress);
  }
  void OnAwake() override;

  void FadeIn();
  void FadeOut(Callback callback);
  engine::RoutineHandle FadeIn(float duration, Callback callback);
  engine::RoutineHandle FadeOut(float duration, Callback callback);
  void StartTransition(bool isOpen);
  void ShowProgressPercent(float percent);
  void Calculate(float newTarget);
  void ShowProgressBar(bool show);

  // Follows the touch block, so it is true after FadeIn even when there is no background to show.
  bool IsCurtainUp() const { return curtainUp_; }
  float Fill() const { return progress ? progress->fillAmount : 0.0f; }

 private:
  // Static with a handle, so a suspended fade doesn't rely on the curtain still existing.
  static engine::Routine FadeRoutine(engine::Handle<engine::CanvasGroup> cg, float from, float to, float duration,
                                     Callback done);
  static engine::Routine ProgressRoutine(engine::Handle<Transition> self);
  void SetFadeHandle(engine::RoutineHandle h);
  void BlockTouches(bool on);

  engine::RoutineHandle fadeHandle_;
  engine::RoutineHandle progressHandle_;
  bool curtainUp_ = false;
};

}  // namespace VERodo
