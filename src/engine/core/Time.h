#pragma once
// Frame time. Game time is scaled by timeScale; unscaled and real time are not. Under a fixed
// time step (tests, --fixed-dt) real time advances by the same step, so runs repeat exactly.
namespace engine {

class Time {
 public:
  static float deltaTime() { return delta_; }
  static float unscaledDeltaTime() { return unscaledDelta_; }
  static double time() { return time_; }
  static double unscaledTime() { return unscaledTime_; }
  static double realtimeSinceStartup();
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  static int frameCount() { return frameCount_; }
  static float fixedDeltaTime() { return fixedDelta_; }
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  static float maximumDeltaTime() { return maxDelta_; }
  static bool IsFixedStep() { return fixedStep_ > 0; }
  static double FixedStep() { return fixedStep_; }

  // Frame loop only.
  static void Reset(double fixedStep);
  static void BeginFrame(double measuredRealDelta);

 private:
  static inline float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1, fixedDelta_ = 1.0f / 60.0f,
                      maxDelta_ = 0.1f;
  static inline double time_ = 0, unscaledTime_ = 0, realTime_ = 0, fixedStep_ = 0;
  static inline int frameCount_ = 0, targetFrameRate_ = 60;
};

}  // namespace engine
