#pragma once
// Points along a path at an even speed (Catmull-Rom through every point, or straight lines),
// and the offset curves of shakes and punches.
#include <glm/glm.hpp>

#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween_detail {

class PathSampler {
 public:
  PathSampler() = default;
  PathSampler(std::vector<glm::vec3> points, PathType type, int resolution);
  // t in 0..1 of the path's length.
  glm::vec3 At(float t) const;
  float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

 private:
  glm::vec3 Segment(size_t i, float u) const;
  std::vector<glm::vec3> pts_;
  PathType type_ = PathType::CatmullRom;
  std::vector<float> params_;      // segment index + u of each sample
  std::vector<float> cumulative_;  // length from the start at each sample
};

// Piecewise-linear offsets from 0 through the waypoints (the last one is 0); t in 0..1.
glm::vec3 OffsetAlong(const std::vector<glm::vec3>& waypoints, float t);
std::vector<glm::vec3> ShakeWaypoints(float duration, glm::vec3 strength, int vibrato, float randomness,
                                      bool fadeOut);
std::vector<glm::vec3> PunchWaypoints(float duration, glm::vec3 punch, int vibrato, float elasticity);

}  // namespace engine::tween_detail
