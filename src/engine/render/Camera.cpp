/*
 * Keeps a list of enabled cameras and converts between world space and screen pixels. OnEnable and
 * OnDisable maintain the list as handles, and main and allCameras pick from it. The view and
 * projection matrices come from the transform's axes and the editor fields. WorldToScreenPoint
 * goes through both matrices, while ScreenToWorldPoint rebuilds the point from the axes directly,
 * without inverting a matrix, so the two must be changed together.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<Handle<Camera>>& Registry() {
  static std::vector<Handle<Camera>> r;
  return r;
}
}  // namespace

void Camera::VisitFields(FieldVisitor& v) {
  v.Field("orthographic", orthographic);
  v.Field("orthographicSize", orthographicSize);
  v.Field("fieldOfView", fieldOfView);
  v.Field("nearClipPlane", nearClipPlane);
  v.Field("farClipPlane", farClipPlane);
  v.Field("depth", depth);
  v.Field("cullingMask", cullingMask);
  v.Field("aspectOverride", aspectOverride);
}

void Camera::OnEnable() {
  auto& r = Registry();
  // Handles whose camera is gone are dropped first; the search below then keeps a camera from
  // being listed twice.
  r.erase(std::remove_if(r.begin(), r.end(), [](auto& h) { return !h.IsValid(); }), r.end());
  if (std::find(r.begin(), r.end(), Handle<Camera>(this)) == r.end()) r.push_back(this);
}

void Camera::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), Handle<Camera>(this)), r.end());
}

// At least 1, because width and height are both used as divisors.
int Camera::pixelWidth() const { return std::max(Screen::width(), 1); }
int Camera::pixelHeight() const { return std::max(Screen::height(), 1); }
float Camera::aspect() const { return aspectOverride > 0 ? aspectOverride : float(pixelWidth()) / pixelHeight(); }
glm::vec3 Camera::position() const { return transform().position(); }
glm::vec3 Camera::forward() const { return glm::normalize(transform().rotation() * glm::vec3(0, 0, 1)); }
glm::vec3 Camera::right() const { return glm::normalize(transform().rotation() * glm::vec3(1, 0, 0)); }
glm::vec3 Camera::up() const { return glm::normalize(transform().rotation() * glm::vec3(0, 1, 0)); }

glm::mat4 Camera::viewMatrix() const {
  // Rows are the camera axes; GL looks down -z, so forward goes in negated.
  glm::vec3 r = right(), u = up(), f = forward(), p = position();
  glm::mat4 v(1.0f);
  // glm indexes the column first, so each line here fills one row. The last entry is minus the
  // camera's position along that axis, which puts the camera at the origin.
  v[0][0] = r.x, v[1][0] = r.y, v[2][0] = r.z, v[3][0] = -glm::dot(r, p);
  v[0][1] = u.x, v[1][1] = u.y, v[2][1] = u.z, v[3][1] = -glm::dot(u, p);
  v[0][2] = -f.x, v[1][2] = -f.y, v[2][2] = -f.z, v[3][2] = glm::dot(f, p);
  return v;
}

glm::mat4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic) {
    // Size 5 with aspect 2 shows 10 units of height and 20 of width.
    float h = orthographicSize, w = h * a;
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec4 clip = projectionMatrix() * viewMatrix() * glm::vec4(world, 1.0f);
  // For a perspective camera w is the distance in front, which is 0 in the camera's own plane; the
  // tiny value keeps the division finite.
  float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  glm::vec2 ndc(clip.x / w, clip.y / w);
  // The z is signed and negative behind the camera. In perspective such a point also comes out
  // mirrored in x and y, so callers should test z first.
  return {(ndc.x + 1) * 0.5f * pixelWidth(), (ndc.y + 1) * 0.5f * pixelHeight(), glm::dot(world - position(), forward())};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
  float nx = 2 * s.x / pixelWidth() - 1, ny = 2 * s.y / pixelHeight() - 1;
  // Half the visible height at distance s.z. In perspective it grows with distance: 60 degrees at
  // 10 units gives tan(30) * 10, about 5.77. At z = 0 each pixel maps to the camera's position.
  float hh = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f) * s.z;
  float hw = hh * aspect();
  return position() + forward() * s.z + right() * (nx * hw) + up() * (ny * hh);
}

Ray Camera::ScreenPointToRay(const glm::vec2& s) const {
  Ray r;
  r.origin = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
  // Perspective rays fan out from the camera through the near-plane point, which needs a near
  // plane above 0; orthographic rays all run parallel.
  r.direction = orthographic ? forward() : glm::normalize(r.origin - position());
  return r;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (auto& h : Registry())
    if (Camera* c = h.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
  // The stable sort keeps cameras of equal depth in the order they were enabled.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (auto& h : Registry()) {
    Camera* c = h.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    if (c->gameObject()->tag() == "MainCamera") return c;
    // Without a tagged camera, the one enabled earliest wins, whatever its depth.
    if (!first) first = c;
  }
  return first;
}

}  // namespace engine

PAIRFALL_COMPONENT_NAMED(engine::Camera, "Camera")
