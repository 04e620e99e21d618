#pragma once
// The UI draw list: vertices in screen pixels, triangles, and batches that share a texture.
// Built every frame (headless too, so layout and draw-list costs are measurable); only the
// window backend turns it into GL draws.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

// Pixels owned by the CPU and uploaded on demand. alphaOnly textures hold one coverage byte
// per pixel (the glyph atlas) and draw as white with that alpha.
struct UiTexture {
  int width = 0, height = 0;
  bool alphaOnly = false;
  std::vector<uint8_t> pixels;
  bool dirty = true;
  std::string sourcePath;  // sprite path whose pixels load on first draw
  unsigned glId = 0;
  uint64_t glGeneration = 0;  // the GL context the id belongs to
};

struct UiVertex {
  glm::vec2 pos;
  glm::vec2 uv;
  uint32_t color;  // RGBA8
};

struct UiBatch {
  UiTexture* texture;  // nullptr: plain colour
  uint32_t firstIndex;
  uint32_t indexCount;
};

uint32_t PackColor(glm::vec4 c);

class UiMesh {
 public:
  void Clear();
  // A quad from its four corners (bl, tl, tr, br) and matching uvs; clipped to clip when given.
  void AddQuad(UiTexture* tex, const glm::vec2 p[4], const glm::vec2 uv[4], uint32_t color, const Rect* clip);
  // Axis-aligned local rect through a matrix.
  void AddRect(UiTexture* tex, const glm::mat4& m, Rect local, glm::vec2 uv0, glm::vec2 uv1, uint32_t color,
               const Rect* clip);
  void AddTriangle(UiTexture* tex, const glm::vec2 p[3], const glm::vec2 uv[3], uint32_t color, const Rect* clip);
  // A colour per corner (gradients).
  void AddTriangle(UiTexture* tex, const glm::vec2 p[3], const glm::vec2 uv[3], const uint32_t color[3],
                   const Rect* clip);

  const std::vector<UiVertex>& vertices() const { return verts_; }
  const std::vector<uint32_t>& indices() const { return idx_; }
  const std::vector<UiBatch>& batches() const { return batches_; }
  int QuadCount() const { return quads_; }

 private:
  void Begin(UiTexture* tex);
  std::vector<UiVertex> verts_;
  std::vector<uint32_t> idx_;
  std::vector<UiBatch> batches_;
  int quads_ = 0;
};

}  // namespace engine
