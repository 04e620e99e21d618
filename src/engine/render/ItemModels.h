#pragma once
// The item model set: 24 shape families times 4 shape variants (plain, stretched, knobbed,
// twin), each variant in its own colour, so no two item types share a shape and any two
// also differ in colour. Models are built on demand from their names ("star_2"); every
// model is centred and fits a unit cube.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

struct ItemModelInfo {
  int id = 0;             // item type id
  std::string model;      // e.g. "heart_3"
  std::string family;     // e.g. "heart"
  int variant = 0;        // 0 plain, 1 stretched, 2 knobbed, 3 twin
  glm::vec4 color{1.0f};  // sRGB
  // Collider that fits the model: shape word for the Collider component and its sizes.
  std::string collider;   // "sphere", "box", "cylinder", "capsule" or "hull"
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  float height = 1.0f;
};

class ItemModels {
 public:
  static constexpr int kFamilies = 24;
  static constexpr int kVariants = 4;
  static constexpr int kCount = kFamilies * kVariants;

  static const std::vector<ItemModelInfo>& Catalog();
  static const std::vector<std::string>& Families();
  // Builds the model to draw and the coarser one its hull is taken from; false when the
  // name is not an item model.
  static bool Build(const std::string& name, Mesh& render, Mesh& hull);
};

}  // namespace engine
