/*
 * Edits triangle meshes and keeps their bounds in step: Append adds a transformed copy of another
 * mesh, and Transform rebuilds a mesh's vertices through Append.
 */
#include "engine/render/Mesh.h"

#include <limits>

namespace engine {

void Mesh::ComputeBounds() {
  if (positions.empty()) {
    boundsMin = boundsMax = glm::vec3(0.0f);
    return;
  }
  // The box starts inside out, so the first point sets both corners.
  boundsMin = glm::vec3(std::numeric_limits<float>::max());
  boundsMax = -boundsMin;
  for (auto& p : positions) {
    boundsMin = glm::min(boundsMin, p);
    boundsMax = glm::max(boundsMax, p);
  }
}

void Mesh::Append(const Mesh& o, const glm::mat4& m) {
  uint32_t base = uint32_t(positions.size());
  // The inverse transpose keeps normals perpendicular under uneven scaling; the matrix must be
  // invertible.
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  for (size_t i = 0; i < o.positions.size(); ++i) {
    positions.push_back(glm::vec3(m * glm::vec4(o.positions[i], 1.0f)));
    normals.push_back(glm::normalize(nm * o.normals[i]));
  }
  // Indices shift past the vertices already here: after 3 vertices, an incoming 0 becomes 3.
  for (uint32_t i : o.indices) indices.push_back(base + i);
  ComputeBounds();
}

void Mesh::Transform(const glm::mat4& m) {
  Mesh copy;
  copy.Append(*this, m);
  positions = std::move(copy.positions);
  normals = std::move(copy.normals);
  ComputeBounds();
}

}  // namespace engine
