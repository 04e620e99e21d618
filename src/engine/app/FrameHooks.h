#pragma once
// Where subsystems plug into the frame loop. Order of a frame:
//   fixed steps (physics, then FixedUpdate and collision callbacks) -> input -> Update ->
//   routines -> post-update (tweens, animation) -> LateUpdate -> render passes by order
//   (3D at 0, UI at 100, overlays above) -> end-of-frame routines -> deferred destruction.
#include <functional>

namespace engine {

struct RenderTarget {
  int width = 0;
  int height = 0;
  bool hasGL = false;  // false headless: passes compute everything but pixels
};

class FrameHooks {
 public:
  using StepFn = std::function<void(float dt)>;
  using RenderFn = std::function<void(const RenderTarget&)>;
  using Fn = std::function<void()>;

  static int AddFixedStep(StepFn fn);    // once per fixed step, before FixedUpdate
  static int AddPostFixedStep(Fn fn);    // after FixedUpdate (collision callbacks)
  static int AddPreUpdate(Fn fn);        // after input, before Update
  static int AddPostUpdate(StepFn fn);   // after routines: tweens, animation (dt = game dt)
  static int AddRender(int order, RenderFn fn);
  static int AddEndOfFrame(Fn fn);       // after end-of-frame routines
  static void Remove(int id);

  // Frame loop only.
  static void RunFixedStep(float dt);
  static void RunPostFixedStep();
  static void RunPreUpdate();
  static void RunPostUpdate(float dt);
  static void RunRender(const RenderTarget& t);
  static void RunEndOfFrame();
};

}  // namespace engine
