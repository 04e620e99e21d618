#pragma once
// Tweens, driven once per frame after the routines (game time by default, real time with
// SetUnscaled). Fluent settings:
//   Tween::Move(transform, target, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
// A tween bound to a scene object (every transform tween, SetTarget for the others) is killed
// silently when that object is destroyed; targets are held as handles, never as pointers.
// Start values are taken when the tween starts (after its delay, or when its sequence reaches
// it), so chained moves start where the previous one ended. A tween ends itself once complete.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Transform;
class Image;
class CanvasGroup;

enum class PathType { Linear, CatmullRom };

// Settings and controls shared by Tween and Sequence; each returns the derived type.
template <class D>
class TweenControl {
 public:
  D& SetEase(Ease e) { return Set([&](auto& c) { c.ease = e; }); }
  // count -1 loops for ever; Yoyo plays every second loop backwards.
  D& SetLoops(int count, LoopType type = LoopType::Restart) {
    return Set([&](auto& c) {
      c.loops = count == 0 ? 1 : count;
      c.loopType = type;
    });
  }
  D& SetDelay(float seconds) { return Set([&](auto& c) { c.delay = seconds < 0 ? 0 : seconds; }); }
  // The end value is an offset from the start value.
  D& SetRelative(bool on = true) { return Set([&](auto& c) { c.relative = on; }); }
  // Real time instead of game time.
  D& SetUnscaled(bool on = true) { return Set([&](auto& c) { c.unscaled = on; }); }
  D& SetTarget(const Object* target);
  D& OnStart(std::function<void()> fn) { return Set([&](auto& c) { c.onStart = std::move(fn); }); }
  D& OnUpdate(std::function<void()> fn) { return Set([&](auto& c) { c.onUpdate = std::move(fn); }); }
  D& OnStepComplete(std::function<void()> fn) { return Set([&](auto& c) { c.onStepComplete = std::move(fn); }); }
  D& OnComplete(std::function<void()> fn) { return Set([&](auto& c) { c.onComplete = std::move(fn); }); }
  D& OnKill(std::function<void()> fn) { return Set([&](auto& c) { c.onKill = std::move(fn); }); }

  // Kill stops the tween where it is; with complete it first jumps to the end (OnComplete runs).
  void Kill(bool complete = false) const {
    if (core_) core_->Kill(complete);
  }
  void Complete() const { Kill(true); }
  void Pause() const {
    if (core_) core_->paused = true;
  }
  void Play() const {
    if (core_) core_->paused = false;
  }
  void TogglePause() const {
    if (core_) core_->paused = !core_->paused;
  }
  // Running or paused, not yet killed or complete.
  bool IsActive() const { return core_ && !core_->killed; }
  bool IsPlaying() const { return IsActive() && !core_->paused; }
  bool IsComplete() const { return core_ && core_->complete; }
  float Duration() const { return core_ ? core_->duration : 0; }
  // Time since the start, across loops.
  float Elapsed() const { return core_ ? static_cast<float>(core_->position) : 0; }
  int CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
  explicit operator bool() const { return core_ != nullptr; }

  const std::shared_ptr<tween_detail::Core>& core() const { return core_; }

 protected:
  template <class F>
  D& Set(F f) {
    if (core_) f(*core_);
    return static_cast<D&>(*this);
  }
  std::shared_ptr<tween_detail::Core> core_;
};

class Tween : public TweenControl<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<tween_detail::Core> c) { core_ = std::move(c); }

  // Transform tweens (target: the transform's scene object).
  static Tween Move(Transform& t, glm::vec3 to, float duration);
  static Tween LocalMove(Transform& t, glm::vec3 to, float duration);
  static Tween MoveX(Transform& t, float to, float duration);
  static Tween MoveY(Transform& t, float to, float duration);
  static Tween MoveZ(Transform& t, float to, float duration);
  static Tween LocalMoveX(Transform& t, float to, float duration);
  static Tween LocalMoveY(Transform& t, float to, float duration);
  static Tween LocalMoveZ(Transform& t, float to, float duration);
  static Tween Scale(Transform& t, glm::vec3 to, float duration);
  static Tween Scale(Transform& t, float to, float duration);
  // To Euler angles (degrees), the shortest way.
  static Tween Rotate(Transform& t, glm::vec3 eulerTo, float duration);
  static Tween LocalRotate(Transform& t, glm::vec3 eulerTo, float duration);
  // By Euler angles from the start, beyond 360 degrees if asked (spinning wheels).
  static Tween RotateBy(Transform& t, glm::vec3 eulerBy, float duration);
  static Tween LocalRotateBy(Transform& t, glm::vec3 eulerBy, float duration);
  // Random offsets around the start value that die out (fadeOut) and end on it.
  static Tween ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
  static Tween ShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  // A push towards start + punch that springs back and settles on the start value;
  // elasticity 0 never passes the start, 1 swings as far to the other side.
  static Tween PunchRotation(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                             float elasticity = 1);
  static Tween PunchScale(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1);
  static Tween PunchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                             float elasticity = 1);
  // Through the points at an even speed; a first point equal to the start position is not
  // repeated. resolution: samples per segment for the speed table.
  static Tween Path(Transform& t, std::vector<glm::vec3> points, float duration,
                    PathType type = PathType::CatmullRom, int resolution = 10);
  static Tween LocalPath(Transform& t, std::vector<glm::vec3> points, float duration,
                         PathType type = PathType::CatmullRom, int resolution = 10);
  // Arcs of the given height ending at the world position.
  static Tween Jump(Transform& t, glm::vec3 to, float height, int jumps, float duration);

  // Number tweens (no target unless SetTarget is called).
  static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
  static Tween To(std::function<int()> get, std::function<void(int)> set, int to, float duration);
  static Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to,
                  float duration);
  // A value from -> to, handed to onValue every step.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);

  // UI values (target: the component).
  static Tween FillAmount(Image& image, float to, float duration);
  static Tween Fade(Image& image, float alpha, float duration);
  static Tween Color(Image& image, glm::vec4 to, float duration);
  static Tween Fade(CanvasGroup& group, float alpha, float duration);

  // Runs fn after the delay (game time unless SetUnscaled).
  static Tween DelayedCall(float delay, std::function<void()> fn);

  // Kills every tween bound to target, to one of its components (target a scene object),
  // or holding such a tween in a sequence. Returns how many were killed.
  static int KillTweensOf(const Object* target, bool complete = false);
  static void KillAll(bool complete = false);
  static int ActiveCount();
};

template <class D>
D& TweenControl<D>::SetTarget(const Object* target) {
  return Set([&](auto& c) { tween_detail::BindTarget(c, target); });
}

}  // namespace engine
