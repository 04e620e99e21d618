/*
 * Turns waypoint lists into positions over a 0..1 range. The PathSampler constructor walks the
 * segments once and fills two parallel tables, the running length and the curve parameter of the
 * samples. At searches the first table for a distance, interpolates in the second and lets Segment
 * evaluate the point, which evens out the speed. Shake and punch lists are built apart from that
 * and read by OffsetAlong, which gives each waypoint the same share of time however long its
 * stretch is.
 */
#include "engine/tween/TweenPath.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace engine::tween_detail {

// With fewer than two points both tables stay empty, so Length is 0 and At answers with the single
// point or with zero.
PathSampler::PathSampler(std::vector<glm::vec3> points, PathType type, int resolution)
    : pts_(std::move(points)), type_(type) {
  if (pts_.size() < 2) return;
  resolution = std::max(1, resolution);
  // Length grows evenly along a straight segment, so its end sample is enough. Three points on a
  // curve with resolution 10 give 1 + 2 * 10 = 21 samples.
  const int steps = type_ == PathType::Linear ? 1 : resolution;
  glm::vec3 prev = pts_[0];
  float len = 0;
  params_.push_back(0);
  cumulative_.push_back(0);
  for (size_t seg = 0; seg + 1 < pts_.size(); ++seg) {
    for (int k = 1; k <= steps; ++k) {
      float u = float(k) / steps;
      glm::vec3 p = Segment(seg, u);
      len += glm::length(p - prev);
      prev = p;
      params_.push_back(float(seg) + u);
      cumulative_.push_back(len);
    }
  }
}

glm::vec3 PathSampler::Segment(size_t i, float u) const {
  const glm::vec3& p1 = pts_[i];
  const glm::vec3& p2 = pts_[i + 1];
  if (type_ == PathType::Linear) return p1 + (p2 - p1) * u;
  // Ends are extended by repeating the end points.
  const glm::vec3& p0 = i == 0 ? p1 : pts_[i - 1];
  const glm::vec3& p3 = i + 2 < pts_.size() ? pts_[i + 2] : p2;
  float u2 = u * u, u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

glm::vec3 PathSampler::At(float t) const {
  if (pts_.empty()) return glm::vec3(0);
  if (pts_.size() == 1 || Length() <= 0) return pts_.back();
  t = std::clamp(t, 0.0f, 1.0f);
  if (t >= 1) return pts_.back();
  float d = t * Length();
  // The first sample strictly beyond d is taken, which steps over zero-length spans of repeated
  // points. For a linear path with lengths {0, 3, 7}, t = 0.5 gives d = 3.5, lo = 1, f = 0.125 and
  // param 1.125, so segment 1 at u = 0.125.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
  size_t hi = std::min<size_t>(it - cumulative_.begin(), cumulative_.size() - 1);
  size_t lo = hi == 0 ? 0 : hi - 1;
  float span = cumulative_[hi] - cumulative_[lo];
  float f = span > 0 ? (d - cumulative_[lo]) / span : 0;
  float param = params_[lo] + (params_[hi] - params_[lo]) * f;
  size_t seg = std::min<size_t>(size_t(param), pts_.size() - 2);
  return Segment(seg, param - float(seg));
}

glm::vec3 OffsetAlong(const std::vector<glm::vec3>& w, float t) {
  if (w.empty()) return glm::vec3(0);
  t = std::clamp(t, 0.0f, 1.0f);
  const float n = float(w.size());
  // With four waypoints t = 0.375 gives x = 1.5, halfway from w[0] to w[1].
  float x = t * n;
  size_t seg = std::min<size_t>(size_t(x), w.size() - 1);
  float u = x - float(seg);
  glm::vec3 a = seg == 0 ? glm::vec3(0) : w[seg - 1];
  glm::vec3 b = w[seg];
  return a + (b - a) * u;
}

namespace {
// Visual jitter only: its own generator, so shakes never move the game's random draws.
std::mt19937& Jitter() {
  static std::mt19937 g(0x5eedu);
  return g;
}
float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(Jitter()); }

glm::vec3 RandomUnit() {
  // Rejecting points outside the unit ball keeps directions even; cube corners would be favoured
  // otherwise. Very short vectors go too, as dividing by l would magnify rounding.
  for (;;) {
    glm::vec3 v(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    float l = glm::length(v);
    if (l > 0.05f && l <= 1) return v / l;
  }
}
}  // namespace

std::vector<glm::vec3> ShakeWaypoints(float duration, glm::vec3 strength, int vibrato, float randomness,
                                      bool fadeOut) {
  int n = std::max(2, int(float(vibrato) * duration));
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  std::vector<glm::vec3> w;
  glm::vec3 dir = RandomUnit();
  for (int i = 0; i < n - 1; ++i) {
    if (i > 0) {
      // Swing back roughly the other way, within the randomness cone.
      glm::vec3 axis = glm::cross(dir, RandomUnit());
      if (glm::length(axis) < 1e-3f) axis = glm::vec3(0, 0, 1);
      float angle = glm::radians(Uniform(-randomness, randomness));
      dir = glm::angleAxis(angle, glm::normalize(axis)) * -dir;
    }
    // With n = 5 the fading factors are 1, 0.8, 0.6 and 0.4, then the closing zero.
    float decay = fadeOut ? float(n - i) / float(n) : 1.0f;
    w.push_back(dir * strength * decay);
  }
  w.push_back(glm::vec3(0));
  return w;
}

std::vector<glm::vec3> PunchWaypoints(float duration, glm::vec3 punch, int vibrato, float elasticity) {
  int n = std::max(2, int(float(vibrato) * duration));
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  std::vector<glm::vec3> w;
  for (int i = 0; i < n - 1; ++i) {
    // With n = 5 the factors are 1, 0.75, 0.5 and 0.25. Odd entries swing backward, scaled by
    // elasticity.
    float decay = float(n - 1 - i) / float(n - 1);
    w.push_back(i % 2 == 0 ? punch * decay : -punch * decay * elasticity);
  }
  w.push_back(glm::vec3(0));
  return w;
}

}  // namespace engine::tween_detail
