#pragma once
// A frame-rate readout, "fps: N", sampled once a second of wall time.
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class ShowFPS : public engine::Component {
 public:
  int mFrameCount = 0;
  double mLastFrameTime = 0;  // milliseconds
  static inline float mLastFps = 0;
  void Start() override;
  void Update() override;

 private:
  engine::Handle<engine::Text> label_;
};
