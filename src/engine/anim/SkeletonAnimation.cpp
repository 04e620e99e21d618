/*
 * Plays keyframed clips on a node and the nodes below it. The clip JSON is parsed on the first
 * lookup and again whenever the field has changed; SetAnimation then puts a clip on a numbered
 * track and shows its first pose. Enabled components sit in one shared list, which a single
 * post-update hook walks once a frame. Each step moves the track times, writes the poses in track
 * order and only then runs the completion callbacks, so these may freely change tracks.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/app/FrameHooks.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
// Holds handles instead of pointers, so an entry whose component has been destroyed can be
// recognised and dropped.
std::vector<Handle<SkeletonAnimation>>& Playing() {
  static std::vector<Handle<SkeletonAnimation>> v;
  return v;
}
// Zero means StepAll is not hooked yet; the first component to be enabled adds it for all of them.
int g_hook = 0;

const std::map<std::string, Ease>& EaseNames() {
  static const std::map<std::string, Ease> m{
      {"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
      {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
      {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},     {"OutSine", Ease::OutSine},
      {"InOutSine", Ease::InOutSine}, {"InExpo", Ease::InExpo},       {"OutExpo", Ease::OutExpo},
      {"InCirc", Ease::InCirc},       {"OutCirc", Ease::OutCirc},     {"InBack", Ease::InBack},
      {"OutBack", Ease::OutBack},     {"InOutBack", Ease::InOutBack}, {"OutBounce", Ease::OutBounce}};
  return m;
}

// Writes out only when all three numbers could be read; on failure the caller's value is
// untouched.
bool ReadVec3(const nlohmann::json& j, glm::vec3& out) {
  glm::vec3 v;
  if (!j.is_array() || j.size() != 3 || !JsonAs(j[0], v.x) || !JsonAs(j[1], v.y) || !JsonAs(j[2], v.z)) return false;
  out = v;
  return true;
}

template <class K>
auto SampleKeys(const std::vector<K>& keys, float t) -> decltype(keys[0].v) {
  if (t <= keys.front().t) return keys.front().v;
  if (t >= keys.back().t) return keys.back().v;
  // The two returns above guarantee a key on both sides of t, so neither the iterator nor the one
  // before it can leave the list.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const K& k) { return x < k.t; });
  const K& b = *it;
  const K& a = *(it - 1);
  float span = b.t - a.t;
  float u = span > 0 ? (t - a.t) / span : 1.0f;
  float e = EaseValue(b.ease, u);
  return a.v + (b.v - a.v) * e;
}
}  // namespace

void SkeletonAnimation::VisitFields(FieldVisitor& v) {
  v.Field("clips", clips);
  v.Field("animationName", animationName);
  v.Field("loop", loop);
  v.Field("timeScale", timeScale);
}

void SkeletonAnimation::OnEnable() {
  if (g_hook == 0) g_hook = FrameHooks::AddPostUpdate(&SkeletonAnimation::StepAll);
  auto& list = Playing();
  for (auto& h : list)
    if (h.Id() == Id()) return;
  list.emplace_back(this);
}

// The tracks are kept, so a component that is enabled again goes on from the time where it
// stopped.
void SkeletonAnimation::OnDisable() {
  std::erase_if(Playing(), [this](const Handle<SkeletonAnimation>& h) { return h.Id() == Id(); });
}

// A clip already put on track 0 before Start wins over the one named in the template.
void SkeletonAnimation::Start() {
  if (!animationName.empty() && !tracks_.count(0)) SetAnimation(0, animationName, loop);
}

void SkeletonAnimation::StepAll(float dt) {
  auto copy = Playing();  // a callback may enable, disable or destroy animations
  for (auto& h : copy) {
    SkeletonAnimation* a = h.Get();
    if (a && a->IsActiveAndEnabled()) a->Step(dt);
  }
  std::erase_if(Playing(), [](const Handle<SkeletonAnimation>& h) { return !h.IsValid(); });
}

// Rebuilds all clips from the field. Malformed clips and keys are skipped so the rest still plays.
// The source is remembered before it is checked, so bad data is not parsed and logged again on
// each lookup.
void SkeletonAnimation::Parse() {
  parsed_.clear();
  parsedFrom_ = clips;
  parsedOnce_ = true;
  if (!clips.is_object()) {
    if (!clips.is_null()) log::Error("ANIM: clips of {} are not an object", gameObject() ? gameObject()->Path() : "?");
    return;
  }
  const std::string where = gameObject() ? gameObject()->Path() : "?";
  for (auto& [name, cj] : clips.items()) {
    if (!cj.is_object()) {
      log::Error("ANIM: clip '{}' of {} is not an object", name, where);
      continue;
    }
    Clip clip;
    float lastKey = 0;
    const std::string prefix = "ANIM: clip '" + name + "' of " + where;
    JsonReader clipReader(cj, prefix);
    const nlohmann::json* nodes = clipReader.Array("nodes");
    for (const auto& nj : nodes ? *nodes : nlohmann::json::array()) {
      if (!nj.is_object()) continue;
      JsonReader nodeReader(nj, prefix);
      NodeCurves nc;
      nc.node = nodeReader.Get("node", "");
      const nlohmann::json* keys = nodeReader.Array("keys");
      if (!keys) continue;
      for (const auto& kj : *keys) {
        float t = 0;
        if (!kj.is_object() || !kj.contains("t") || !JsonAs(kj["t"], t)) {
          log::Error("ANIM: clip '{}' of {}: a key without a time is skipped", name, where);
          continue;
        }
        // A negative time counts as 0.
        t = std::max(0.0f, t);
        JsonReader key(kj, prefix);
        Ease ease = Ease::Linear;
        if (std::string easeName; key.Read("ease", easeName)) {
          auto e = EaseNames().find(easeName);
          if (e != EaseNames().end()) ease = e->second;
          else log::Warn("ANIM: clip '{}' of {}: unknown ease {}", name, where, easeName);
        }
        glm::vec3 v;
        // Each channel has its own curve, so a key that leaves out a value does not reset it; the
        // curve simply runs on to the next key that has one.
        if (kj.contains("position") && ReadVec3(kj["position"], v)) nc.position.push_back({t, v, ease});
        if (kj.contains("rotation") && ReadVec3(kj["rotation"], v)) nc.rotation.push_back({t, v, ease});
        if (kj.contains("scale") && ReadVec3(kj["scale"], v)) nc.scale.push_back({t, v, ease});
        if (float a = 0; key.Read("alpha", a)) nc.alpha.push_back({t, a, ease});
        lastKey = std::max(lastKey, t);
      }
      // A stable sort keeps keys of equal time in their written order, which lets two such keys
      // make a sudden jump from the first value to the second.
      auto byTime = [](const auto& a, const auto& b) { return a.t < b.t; };
      std::stable_sort(nc.position.begin(), nc.position.end(), byTime);
      std::stable_sort(nc.rotation.begin(), nc.rotation.end(), byTime);
      std::stable_sort(nc.scale.begin(), nc.scale.end(), byTime);
      std::stable_sort(nc.alpha.begin(), nc.alpha.end(), byTime);
      clip.nodes.push_back(std::move(nc));
    }
    float duration = lastKey;
    clipReader.Read("duration", duration);
    clip.duration = std::max(0.0f, duration);
    parsed_[name] = std::move(clip);
  }
}

// The pointer refers into the parsed map and is good only until the next Parse.
const SkeletonAnimation::Clip* SkeletonAnimation::FindClip(const std::string& name) {
  if (!parsedOnce_ || parsedFrom_ != clips) Parse();
  auto it = parsed_.find(name);
  return it == parsed_.end() ? nullptr : &it->second;
}

bool SkeletonAnimation::HasAnimation(const std::string& clip) { return FindClip(clip) != nullptr; }

float SkeletonAnimation::Duration(const std::string& clip) {
  const Clip* c = FindClip(clip);
  return c ? c->duration : 0.0f;
}

bool SkeletonAnimation::SetAnimation(int track, const std::string& clip, bool loopIt, std::function<void()> onComplete) {
  const Clip* c = FindClip(clip);
  if (!c) {
    log::Error("ANIM: no clip '{}' on {}", clip, gameObject() ? gameObject()->Path() : "?");
    return false;
  }
  // Missing nodes only give a warning; the clip still plays and ApplyPose passes over them.
  for (const NodeCurves& n : c->nodes)
    if (!n.node.empty() && gameObject() && !gameObject()->FindChild(n.node))
      log::Warn("ANIM: clip '{}' of {} keys a missing node {}", clip, gameObject()->Path(), n.node);
  Track& t = tracks_[track];
  t.clip = clip;
  t.loop = loopIt;
  t.time = 0;
  t.done = false;
  t.onComplete = std::move(onComplete);
  t.serial = ++serial_;
  // Poses all tracks, not just this one, so that higher tracks still win over the new clip.
  ApplyAll();
  return true;
}

// Clearing leaves the nodes in their last pose and drops the callback without running it.
void SkeletonAnimation::ClearTrack(int track) { tracks_.erase(track); }
void SkeletonAnimation::ClearTracks() { tracks_.clear(); }

std::string SkeletonAnimation::CurrentAnimation(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? std::string() : it->second.clip;
}

bool SkeletonAnimation::IsPlaying(int track) const {
  auto it = tracks_.find(track);
  return it != tracks_.end() && !it->second.done;
}

float SkeletonAnimation::TrackTime(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? 0.0f : it->second.time;
}

void SkeletonAnimation::Step(float dt) {
  struct Done {
    int track;
    uint64_t serial;
    std::string clip;
    std::function<void()> fn;
  };
  // Completions are copied out first, because a callback may add or clear tracks, which must not
  // happen while the map is being walked.
  std::vector<Done> done;
  for (auto& [index, t] : tracks_) {
    if (t.done) continue;
    auto it = parsed_.find(t.clip);
    if (it == parsed_.end()) continue;
    const float d = it->second.duration;
    t.time += dt * timeScale;
    // A looping clip of zero length takes the other branch and ends at once, which also keeps fmod
    // from dividing by zero.
    if (t.loop && d > 0) {
      if (t.time >= d) {
        // Keeps the overshoot: with a length of 0.5, a time of 0.55 becomes 0.05. A step spanning
        // several loops still reports one completion.
        t.time = std::fmod(t.time, d);
        done.push_back({index, t.serial, t.clip, t.onComplete});
      }
    } else if (t.time >= d) {
      t.time = d;
      t.done = true;  // holds the last pose
      done.push_back({index, t.serial, t.clip, t.onComplete});
    }
  }
  // Must come before the callbacks, so they find the final pose in place.
  ApplyAll();
  for (auto& d : done) {
    if (d.fn) d.fn();
    if (listener_) listener_(d.track, d.clip);
  }
}

void SkeletonAnimation::ApplyAll() {
  for (auto& [index, t] : tracks_) {
    auto it = parsed_.find(t.clip);
    if (it != parsed_.end()) ApplyPose(it->second, t.time);
  }
}

void SkeletonAnimation::ApplyPose(const Clip& c, float t) {
  GameObject* self = gameObject();
  if (!self) return;
  for (const NodeCurves& n : c.nodes) {
    GameObject* go = n.node.empty() ? self : self->FindChild(n.node);
    if (!go) continue;
    Transform& tr = go->transform();
    if (!n.position.empty()) tr.localPosition = SampleKeys(n.position, t);
    // Angles are blended before conversion, so keys of 0 and 360 degrees give a full turn instead
    // of none.
    if (!n.rotation.empty()) tr.localRotation = EulerToQuat(SampleKeys(n.rotation, t));
    if (!n.scale.empty()) tr.localScale = SampleKeys(n.scale, t);
    if (!n.alpha.empty()) {
      float a = SampleKeys(n.alpha, t);
      if (auto* g = go->GetComponent<CanvasGroup>()) g->alpha = a;
      else if (auto* img = go->GetComponent<Image>()) img->color.a = a;
    }
  }
}

}  // namespace engine

PAIRFALL_COMPONENT_NAMED(engine::SkeletonAnimation, "SkeletonAnimation")
