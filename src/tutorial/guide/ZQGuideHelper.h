#pragma once
// Drives the guide: which step the player is at (saved under "guide", 2147483647 once
// finished), when a range of steps may start, and the overlay it starts them on. The overlay
// belongs to a scene; the helper only observes it and finds or makes a new one when it is gone.
#include <climits>
#include <functional>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace VERodo {

class ZQGuideConfig;
struct ZQGuideObject;

class ZQGuideHelper {
 public:
  static constexpr int kFinished = INT_MAX;  // 2147483647
  static constexpr const char* kKey = "guide";
  static constexpr const char* kPrefab = "Prefab/guide";
  static constexpr const char* kTag = "guide";

  static ZQGuideHelper& Instance();
  // Forgets the helper (tests, and a demo run that starts over): the next read creates it again.
  static void Reset();

  std::function<void(int, ZQGuideObject&)> OnGuideStartEvent;
  std::function<void()> OnGuideEndEvent;
  bool guideClose = false;

  void StartGuide(int startIndex, int length);
  void MoveToNextGuide(int index);
  void FinishGuide(bool advance);
  void SkipAll();
  void AddGuideIndex() {
    if (guideIndex_ < kFinished) ++guideIndex_;
  }

  int GuideIndex() const { return guideIndex_; }
  bool IsGuideFinish() const { return guideIndex_ == kFinished; }
  bool IsGuideOn() const;
  bool IsFirstStart() const { return guideIndex_ == 0; }
  ZQGuideConfig* GuideConfig() const;
  void SetGuideConfig(ZQGuideConfig* config);

 private:
  ZQGuideHelper();
  // The overlay to run steps on: the live one, else a tagged one in the scene, else a new one
  // from the template. nullptr (logged once) when none can be had.
  ZQGuideConfig* EnsureOverlay();
  ZQGuideConfig* AdoptOverlay(engine::GameObject* go, bool made);
  void Finish();
  void Store(int value);
  int guideIndex_ = 0;
  engine::Handle<ZQGuideConfig> guideConfig_;
  bool overlayBroken_ = false;  // the template cannot give an overlay: logged once
};

}  // namespace VERodo
