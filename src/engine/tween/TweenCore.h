#pragma once
// Inner workings shared by tweens and sequences. Game code uses Tween.h / Sequence.h.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

namespace tween_detail {

class Core {
 public:
  virtual ~Core() = default;

  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: for ever
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool unscaled = false;  // real time, unaffected by the time scale
  bool paused = false;
  bool killed = false;
  bool complete = false;
  bool started = false;
  bool captured = false;
  bool nested = false;  // driven by a sequence, not by the frame loop
  // The object whose destruction kills the tween, and that object's scene object (so a
  // kill of a GameObject's tweens also reaches the tweens of its components).
  ObjectId target;
  ObjectId targetOwner;
  double delayElapsed = 0;
  double position = 0;  // time since the start, across loops (delay excluded)
  int completedLoops = 0;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  double FullDuration() const;
  bool TargetGone() const { return !target.IsNull() && Object::Find(target) == nullptr; }
  virtual bool DependsOn(ObjectId id) const { return target == id || targetOwner == id; }

  // Frame step for a top-level tween.
  void Advance(double dt);
  // Moves to time t (0..FullDuration) and applies the value; callbacks fire when moving forward.
  void Goto(double t);
  void Kill(bool completeFirst);

 protected:
  virtual void Capture() {}
  virtual void Apply(float eased) = 0;
  // Ease applied per loop; the linear progress within the loop is t.
  void ApplyLinear(float t);
};

// A value tween: a setter fed the eased progress. Start values are taken when it starts.
class Tweener : public Core {
 public:
  std::function<void(bool relative)> capture;
  std::function<void(float eased)> apply;

 protected:
  void Capture() override {
    if (capture) capture(relative);
  }
  void Apply(float eased) override {
    if (apply) apply(eased);
  }
};

class SequenceCore : public Core {
 public:
  struct Item {
    double start = 0;
    std::shared_ptr<Core> tween;     // or a callback
    std::function<void()> callback;
    bool fired = false;
  };
  std::vector<Item> items;
  double lastStart = 0;  // where Join puts the next tween
  double drivenTo = 0;

  SequenceCore() { ease = Ease::Linear; }
  bool DependsOn(ObjectId id) const override;
  void Add(double start, std::shared_ptr<Core> tween);
  void AddCallback(double start, std::function<void()> fn);

 protected:
  void Apply(float eased) override;
  void DriveTo(double s);
};

// Binds the tween to target (a scene object or a component).
void BindTarget(Core& c, const Object* target);

// The frame loop's list of running top-level tweens.
void Register(const std::shared_ptr<Core>& c);
std::vector<std::shared_ptr<Core>>& Active();

}  // namespace tween_detail
}  // namespace engine
