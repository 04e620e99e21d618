#pragma once
// Going to another scene behind the curtain: fade in, load with progress, fade out. The home
// scene's callback runs after the curtain is gone; for the match and tutorial scenes TRACKING
// is sent and the callback runs while the curtain still fades out.
#include <functional>

namespace VERodo {

enum SceneIndex { kStartScene = 0, kHomeScene = 1, kMatchScene = 2, kTutorialScene = 3 };

class SceneNavigation {
 public:
  // The callback must not capture an object of the scene being left: it runs after it is gone.
  static void Go(int buildIndex, std::function<void()> callback);
};

}  // namespace VERodo
