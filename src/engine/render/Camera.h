#pragma once
// A camera looks along its transform's forward (+z) with its up (+y) at the top of the
// screen. Screen points are pixels, origin bottom-left, y up; their z is the distance in
// front of the camera. The main camera is the enabled one tagged "MainCamera", else the first
// enabled camera.
#include <glm/glm.hpp>

#include <vector>

#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
 public:
  // Editor fields.
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the visible height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  int depth = 0;                  // cameras draw in increasing depth
  int cullingMask = -1;           // layers drawn
  float aspectOverride = 0.0f;    // 0: the screen's width / height

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  glm::vec3 position() const;
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // Starts on the near plane; the same ray the physics picks with.
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  static Camera* main();
  static std::vector<Camera*> allCameras();  // enabled, in drawing order
};

}  // namespace engine
