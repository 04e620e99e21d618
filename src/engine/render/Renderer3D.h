#pragma once
// The 3D pass (render order 0, below the UI): every enabled camera in depth order draws the
// enabled mesh renderers on its culling layers with the soft lit material. Multisampled: the
// window's own samples when it has them, else an offscreen 4x target resolved into it.
// Headless, the pass still walks cameras, culls and counts; only the GL calls are skipped.
#include <glm/glm.hpp>

#include <optional>

namespace engine {

class GameObject;
struct RenderTarget;

struct RenderStats {
  int cameras = 0;
  int renderers = 0;  // enabled renderers seen
  int drawn = 0;      // after culling, summed over cameras
  long triangles = 0;
  bool gl = false;
  int samples = 0;    // multisample count in use (0 or 1: none)
};

class Renderer3D {
 public:
  static constexpr int kRenderOrder = 0;
  static void Render(const RenderTarget& target);
  static const RenderStats& LastFrame();
  static void SetEnabled(bool on);
  // Screen centre of a 3D object through the main camera (used by scripted taps).
  static std::optional<glm::vec2> LocateObject(GameObject* go);
};

}  // namespace engine
