#pragma once
// Draws a named model with the soft lit material: per-object colour, a little specular
// shine and an optional rim light. An unknown model is logged and drawn as a box.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  // Editor fields.
  std::string model = "cube";
  glm::vec4 color{1.0f};       // sRGB
  float rim = 0.0f;            // rim light strength, 0 = none
  float specular = 0.25f;
  float shininess = 24.0f;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetModel(const std::string& name);
  const Mesh& mesh() const;

  static std::vector<MeshRenderer*> All();  // enabled renderers

 private:
  std::shared_ptr<const Mesh> mesh_;
  std::string loaded_;
};

// The scene's key light: shines along its transform's forward. Without one, a default light
// falls from the upper left behind the main camera.
class Light : public Component {
 public:
  glm::vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 1.0f;
  glm::vec4 ambientSky{0.55f, 0.58f, 0.66f, 1.0f};
  glm::vec4 ambientGround{0.30f, 0.27f, 0.26f, 1.0f};

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  static Light* Current();
};

}  // namespace engine
