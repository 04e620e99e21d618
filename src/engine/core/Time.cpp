/*
 * Keeps the frame clocks, which BeginFrame moves on once per call and Reset sets back to zero.
 * Reset also chooses between a fixed step and measured time.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
auto g_start = std::chrono::steady_clock::now();
}

double Time::realtimeSinceStartup() {
  if (fixedStep_ > 0) return realTime_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

void Time::Reset(double fixedStep) {
  fixedStep_ = fixedStep;
  delta_ = unscaledDelta_ = 0;
  time_ = unscaledTime_ = realTime_ = 0;
  frameCount_ = 0;
  timeScale_ = 1;
  g_start = std::chrono::steady_clock::now();
}

void Time::BeginFrame(double measuredRealDelta) {
  double dt = fixedStep_ > 0 ? fixedStep_ : measuredRealDelta;
  // Real time takes the uncapped step. With the 0.1 cap and timeScale 0.5, a 0.25 s stall adds
  // 0.25 here, 0.1 to unscaled time and 0.05 to game time.
  realTime_ += dt;
  // A long frame (a stall, a debugger) is capped so nothing jumps.
  double capped = std::min<double>(dt, maxDelta_);
  unscaledDelta_ = static_cast<float>(capped);
  delta_ = static_cast<float>(capped * timeScale_);
  unscaledTime_ += capped;
  time_ += delta_;
  ++frameCount_;
}

}  // namespace engine
