#pragma once
// Where convex-hull colliders get their points: the model library registers a provider, so
// physics can fit a hull to a named model without depending on the renderer.
#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class HullSource {
 public:
  using Provider = std::function<std::optional<std::vector<glm::vec3>>(const std::string& model)>;
  static void SetProvider(Provider p);
  // Hull points of a model in its own space (unscaled), nullopt when the model is unknown.
  static std::optional<std::vector<glm::vec3>> Points(const std::string& model);
};

}  // namespace engine
