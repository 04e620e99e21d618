#pragma once
// Stand-in for a skeletal-animation runtime: named clips of keyframed transforms (and alpha)
// on child nodes, played on numbered tracks. Higher tracks are applied after lower ones, so
// they win where both key the same value. A clip that does not loop holds its last pose.
// Clip data is an editor field ("clips") in the template:
//   "clips": {
//     "enter": { "duration": 0.5, "nodes": [
//       { "node": "Door/Left", "keys": [
//         { "t": 0,   "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
//         { "t": 0.5, "position": [-1, 0, 0], "ease": "OutQuad" } ] },
//       { "node": "", "keys": [ { "t": 0, "alpha": 0 }, { "t": 0.3, "alpha": 1 } ] } ] } }
// "node" is a path below this object ("" is the object itself); rotation is Euler degrees;
// "alpha" sets a CanvasGroup's alpha, else an Image's colour alpha; "ease" shapes the way from
// the previous key. "duration" defaults to the last key's time.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace engine {

class SkeletonAnimation : public Component {
 public:
  nlohmann::json clips = nlohmann::json::object();
  std::string animationName;  // played on track 0 when the component starts, if set
  bool loop = false;
  float timeScale = 1.0f;

  using CompleteFn = std::function<void(int track, const std::string& clip)>;

  void VisitFields(FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Starts the clip on the track at once (pose applied now). onComplete runs when a clip that
  // does not loop ends, or at the end of every loop. False (and a log line) for an unknown clip.
  bool SetAnimation(int track, const std::string& clip, bool loop, std::function<void()> onComplete = {});
  void ClearTrack(int track);
  void ClearTracks();
  // Runs for every completion on any track, after the track's own callback.
  void SetCompleteListener(CompleteFn fn) { listener_ = std::move(fn); }

  bool HasAnimation(const std::string& clip);
  float Duration(const std::string& clip);
  // The clip on the track ("" when empty) and whether it is still moving.
  std::string CurrentAnimation(int track) const;
  bool IsPlaying(int track) const;
  float TrackTime(int track) const;

  // Advances every enabled animation; registered once with the frame loop.
  static void StepAll(float dt);
  void Step(float dt);

 private:
  template <class T>
  struct Key {
    float t;
    T v;
    Ease ease;
  };
  struct NodeCurves {
    std::string node;
    std::vector<Key<glm::vec3>> position, rotation, scale;
    std::vector<Key<float>> alpha;
  };
  struct Clip {
    float duration = 0;
    std::vector<NodeCurves> nodes;
  };
  struct Track {
    std::string clip;
    bool loop = false;
    float time = 0;
    bool done = false;
    std::function<void()> onComplete;
    uint64_t serial = 0;
  };

  const Clip* FindClip(const std::string& name);
  void Parse();
  void ApplyPose(const Clip& c, float t);
  void ApplyAll();

  std::map<std::string, Clip> parsed_;
  nlohmann::json parsedFrom_;
  bool parsedOnce_ = false;
  std::map<int, Track> tracks_;
  CompleteFn listener_;
  uint64_t serial_ = 0;
};

}  // namespace engine
