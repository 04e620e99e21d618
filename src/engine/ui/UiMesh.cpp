/*
 * Collects UI shapes as vertices and indices in screen pixels, in the order they are added. Each
 * shape is tested against its clip rect first, then appended to the current batch, or to a new one
 * when the texture changes. Batches are never reordered, because later shapes must draw over
 * earlier ones. Clear empties everything for the next build.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>

namespace engine {

// Red goes in the lowest byte, so opaque red is 0xFF0000FF. Clamping keeps a channel from spilling
// into its neighbour, and adding 0.5 rounds: 0.5 becomes 128.
uint32_t PackColor(glm::vec4 c) {
  auto b = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void UiMesh::Clear() {
  verts_.clear();
  idx_.clear();
  batches_.clear();
  quads_ = 0;
}

// Compares with the last batch only, so textures A, B, A make three batches. Call it before adding
// indices, since a new batch starts at the current end of idx_.
void UiMesh::Begin(UiTexture* tex) {
  if (batches_.empty() || batches_.back().texture != tex)
    batches_.push_back({tex, uint32_t(idx_.size()), 0});
}

void UiMesh::AddQuad(UiTexture* tex, const glm::vec2 p[4], const glm::vec2 uv[4], uint32_t color, const Rect* clip) {
  glm::vec2 pp[4] = {p[0], p[1], p[2], p[3]};
  glm::vec2 uu[4] = {uv[0], uv[1], uv[2], uv[3]};
  if (clip) {
    glm::vec2 lo = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3]));
    glm::vec2 hi = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]));
    // Touching edges count as outside, so a quad that only borders the clip rect adds nothing.
    if (hi.x <= clip->x || hi.y <= clip->y || lo.x >= clip->x + clip->width || lo.y >= clip->y + clip->height) return;
    // Trimming relies on the corner order bl, tl, tr, br with upright sides.
    bool axisAligned = p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y && p[1].y == p[2].y;
    if (axisAligned && (lo.x < clip->x || lo.y < clip->y || hi.x > clip->x + clip->width || hi.y > clip->y + clip->height)) {
      // Trim the quad and its uvs to the clip rect.
      float x0 = p[0].x, x1 = p[3].x, y0 = p[0].y, y1 = p[1].y;
      // Position along the original quad, 0 to 1; a quad of zero width would otherwise divide by
      // zero. For x from 0 to 100 clipped at 25, the left edge gets 0.25, so its uv moves a
      // quarter of the way too.
      auto lerpU = [&](float x) { return x1 == x0 ? 0.0f : (x - x0) / (x1 - x0); };
      auto lerpV = [&](float y) { return y1 == y0 ? 0.0f : (y - y0) / (y1 - y0); };
      float cx0 = std::clamp(x0, clip->x, clip->x + clip->width), cx1 = std::clamp(x1, clip->x, clip->x + clip->width);
      float cy0 = std::clamp(y0, clip->y, clip->y + clip->height), cy1 = std::clamp(y1, clip->y, clip->y + clip->height);
      // Blends all four corner uvs, so rotated or mirrored uvs survive the trim.
      auto uvAt = [&](float x, float y) {
        float s = lerpU(x), t = lerpV(y);
        glm::vec2 b = uv[0] + (uv[3] - uv[0]) * s;  // bottom edge
        glm::vec2 top = uv[1] + (uv[2] - uv[1]) * s;
        return b + (top - b) * t;
      };
      pp[0] = {cx0, cy0}; pp[1] = {cx0, cy1}; pp[2] = {cx1, cy1}; pp[3] = {cx1, cy0};
      for (int i = 0; i < 4; ++i) uu[i] = uvAt(pp[i].x, pp[i].y);
    }
  }
  Begin(tex);
  // Taken before the vertices are pushed, as the indices count from the quad's first vertex.
  uint32_t base = uint32_t(verts_.size());
  for (int i = 0; i < 4; ++i) verts_.push_back({pp[i], uu[i], color});
  // Two triangles sharing the diagonal from bottom-left to top-right.
  const uint32_t q[6] = {0, 1, 2, 0, 2, 3};
  for (uint32_t i : q) idx_.push_back(base + i);
  batches_.back().indexCount += 6;
  ++quads_;
}

void UiMesh::AddRect(UiTexture* tex, const glm::mat4& m, Rect r, glm::vec2 uv0, glm::vec2 uv1, uint32_t color,
                     const Rect* clip) {
  if (r.width <= 0 || r.height <= 0) return;
  auto w = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0, 1)); };
  // Each corner is transformed on its own, so a rotated matrix gives a rotated quad.
  glm::vec2 p[4] = {w(r.x, r.y), w(r.x, r.y + r.height), w(r.x + r.width, r.y + r.height), w(r.x + r.width, r.y)};
  glm::vec2 uv[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
  AddQuad(tex, p, uv, color, clip);
}

void UiMesh::AddTriangle(UiTexture* tex, const glm::vec2 p[3], const glm::vec2 uv[3], uint32_t color, const Rect* clip) {
  const uint32_t colors[3] = {color, color, color};
  AddTriangle(tex, p, uv, colors, clip);
}

void UiMesh::AddTriangle(UiTexture* tex, const glm::vec2 p[3], const glm::vec2 uv[3], const uint32_t color[3],
                         const Rect* clip) {
  // A triangle is dropped only when its bounding box lies outside the clip rect; otherwise it is
  // added whole, without trimming.
  if (clip) {
    glm::vec2 lo = glm::min(glm::min(p[0], p[1]), p[2]);
    glm::vec2 hi = glm::max(glm::max(p[0], p[1]), p[2]);
    if (hi.x <= clip->x || hi.y <= clip->y || lo.x >= clip->x + clip->width || lo.y >= clip->y + clip->height) return;
  }
  Begin(tex);
  uint32_t base = uint32_t(verts_.size());
  for (int i = 0; i < 3; ++i) verts_.push_back({p[i], uv[i], color[i]});
  for (uint32_t i = 0; i < 3; ++i) idx_.push_back(base + i);
  // Triangles extend the batch but are not counted in quads_.
  batches_.back().indexCount += 3;
}

}  // namespace engine
