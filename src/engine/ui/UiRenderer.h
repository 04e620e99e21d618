#pragma once
// The batched 2D renderer: after the 3D pass (render order 100) it lays out every root canvas,
// builds one draw list and, with a GL backend, draws it over the frame. Headless it still
// lays out and builds the list, so tests and benchmarks see the same work.
#include "engine/ui/UiMesh.h"

namespace engine {

class GameObject;

class UiRenderer {
 public:
  static constexpr int kRenderOrder = 100;
  // Layout plus the draw list of every root canvas (what a frame does before drawing).
  static void BuildDrawList(UiMesh& mesh);
  // Draw list of one tree only (benchmarks).
  static void BuildDrawList(GameObject* root, UiMesh& mesh);
  static const UiMesh& LastFrame();
  static void SetEnabled(bool on);
};

}  // namespace engine
