#pragma once
// Triangle mesh data on the CPU, with its GPU buffers made on first draw.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct Mesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<uint32_t> indices;
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};

  void ComputeBounds();
  void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
  void Transform(const glm::mat4& m);
  size_t TriangleCount() const { return indices.size() / 3; }

  // GPU side, owned by the renderer; epoch tells a buffer of a closed GL context.
  mutable uint32_t vao = 0, vbo = 0, ibo = 0;
  mutable uint64_t glEpoch = 0;
};

}  // namespace engine
