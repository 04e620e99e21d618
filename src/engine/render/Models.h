#pragma once
// Named meshes: primitives ("cube", "sphere", "cylinder", "capsule", "plane", "quad") and
// the item models. Built once, shared.
#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class Models {
 public:
  static bool Exists(const std::string& name);
  // The mesh of name, or the cube when unknown (the caller logs it).
  static std::shared_ptr<const Mesh> Get(const std::string& name);
  // Points for a convex-hull collider of the model, nullopt when unknown.
  static std::optional<std::vector<glm::vec3>> HullPoints(const std::string& name);
};

}  // namespace engine
