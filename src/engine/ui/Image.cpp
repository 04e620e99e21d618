/*
 * Turns an image component into textured quads and triangles in the draw context's mesh. Populate
 * settles the local rect and the packed colour, then takes one path: nine-slice, partial fill, a
 * frame around the hole, or a single quad. The helpers work in local space and derive uvs from a
 * point's place in the full rect, while ctx.world carries the result to screen pixels. HoleRect
 * serves both drawing and HitLocal, so the two agree on where the cut-out lies.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Sprite* Image::GetSprite() const { return sprite.empty() ? nullptr : SpriteCache::Get(sprite); }

// Sets the size through the current anchors, so the rect ends up at the sprite's pixel size even
// when it stretches with its parent.
void Image::SetNativeSize() {
  Sprite* sp = GetSprite();
  RectTransform* rt = rectTransform();
  if (!sp || !rt) return;
  rt->SetSizeWithCurrentAnchors(0, float(sp->width));
  rt->SetSizeWithCurrentAnchors(1, float(sp->height));
}

// Takes the hole's world corners into this image's local space and boxes them, so a rotated hole
// is cut as its axis-aligned bounds. An unset, inactive or zero-sized hole counts as none.
bool Image::HoleRect(Rect& out) const {
  RectTransform* h = hole_.Get();
  if (!h || !h->gameObject()->activeInHierarchy()) return false;
  glm::mat4 inv = transform().WorldToLocalMatrix();
  auto c = h->GetWorldCorners();
  // Inverted limits let the first corner set both ends.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (auto& p : c) {
    glm::vec2 l(inv * glm::vec4(p, 1));
    lo = glm::min(lo, l);
    hi = glm::max(hi, l);
  }
  out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return out.width > 0 && out.height > 0;
}

bool Image::HitLocal(glm::vec2 local) const {
  Rect h;
  return !(HoleRect(h) && h.Contains(local));
}

// Each axis shrinks on its own. Borders of 20 and 30 in a rect 25 wide give k = 0.5, so they
// become 10 and 15 and the middle column has no width. The uvs keep the unscaled borders, so the
// corner art is squeezed rather than cropped.
SliceGrid SliceGridOf(const Sprite& sp, const Rect& r) {
  float l = sp.border.x, b = sp.border.y, rr = sp.border.z, t = sp.border.w;
  if (l + rr > r.width && l + rr > 0) {
    float k = r.width / (l + rr);
    l *= k;
    rr *= k;
  }
  if (b + t > r.height && b + t > 0) {
    float k = r.height / (b + t);
    b *= k;
    t *= k;
  }
  // At least 1, so a sprite without a size causes no division by zero.
  float W = float(std::max(1, sp.width)), H = float(std::max(1, sp.height));
  return {{r.x, r.x + l, r.x + r.width - rr, r.x + r.width},
          {r.y, r.y + b, r.y + r.height - t, r.y + r.height},
          {0, sp.border.x / W, 1 - sp.border.z / W, 1},
          {0, sp.border.y / H, 1 - sp.border.w / H, 1}};
}

namespace {
glm::vec2 UvAt(const Rect& r, glm::vec2 p) {
  return {r.width > 0 ? (p.x - r.x) / r.width : 0.0f, r.height > 0 ? (p.y - r.y) / r.height : 0.0f};
}

// The uvs come from where part lies in full, so the texture is cropped to the part and not
// squeezed into it.
void AddSub(UiDrawContext& ctx, UiTexture* tex, const Rect& full, const Rect& part, uint32_t col) {
  ctx.mesh->AddRect(tex, ctx.world, part, UvAt(full, part.min()), UvAt(full, part.max()), col, ctx.clip);
}

void Sliced(UiDrawContext& ctx, Sprite& sp, const Rect& r, uint32_t col, bool center) {
  const SliceGrid g = SliceGridOf(sp, r);
  const float *xs = g.xs, *ys = g.ys, *us = g.us, *vs = g.vs;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Without the centre cell only the border ring is drawn.
      if (i == 1 && j == 1 && !center) continue;
      Rect q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      ctx.mesh->AddRect(&sp.texture, ctx.world, q, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, col, ctx.clip);
    }
}

// Casts a ray from the centre and stops at whichever side it meets first. In a 100 x 50 rect at 45
// degrees, tx is about 70.7 and ty about 35.4, so the point is 25 right of and 25 above the
// centre, on the top edge.
glm::vec2 OnBoundary(const Rect& r, float angle) {
  glm::vec2 c = r.center(), d(std::cos(angle), std::sin(angle));
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
  float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}

// Draws a triangle fan around the centre. Rect corners inside the sweep become extra fan points;
// without them a triangle would cut straight across a corner. On a square with origin 0, clockwise
// and amount 0.25, the offsets are 0, pi/4 (the bottom-left corner) and pi/2, giving two
// triangles.
void Radial(UiDrawContext& ctx, UiTexture* tex, const Rect& r, float amount, int origin, bool clockwise, uint32_t col) {
  const float pi = std::numbers::pi_v<float>;
  const float starts[4] = {-pi / 2, 0.0f, pi / 2, pi};
  float start = starts[std::clamp(origin, 0, 3)];
  float dir = clockwise ? -1.0f : 1.0f;
  float sweep = amount * 2 * pi;
  std::vector<float> offs{0.0f};
  glm::vec2 c = r.center();
  glm::vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  std::vector<float> cornerOffs;
  for (auto& k : corners) {
    float a = std::atan2(k.y - c.y, k.x - c.x);
    // The angle difference is never below -2 pi, so adding 4 pi keeps the fmod input positive and
    // the offset within 0 to 2 pi in the sweep direction.
    float off = std::fmod((a - start) * dir + 4 * pi, 2 * pi);
    if (off > 0 && off < sweep) cornerOffs.push_back(off);
  }
  // The corners are listed in a fixed order, but the fan needs them in sweep order.
  std::sort(cornerOffs.begin(), cornerOffs.end());
  offs.insert(offs.end(), cornerOffs.begin(), cornerOffs.end());
  offs.push_back(sweep);
  // AddTriangle gets points already in screen pixels, unlike AddRect, which is handed the matrix.
  glm::vec2 cw = glm::vec2(ctx.world * glm::vec4(c, 0, 1));
  glm::vec2 cuv = UvAt(r, c);
  for (size_t i = 0; i + 1 < offs.size(); ++i) {
    glm::vec2 a = OnBoundary(r, start + dir * offs[i]), b = OnBoundary(r, start + dir * offs[i + 1]);
    glm::vec2 p[3] = {cw, glm::vec2(ctx.world * glm::vec4(a, 0, 1)), glm::vec2(ctx.world * glm::vec4(b, 0, 1))};
    glm::vec2 uv[3] = {cuv, UvAt(r, a), UvAt(r, b)};
    ctx.mesh->AddTriangle(tex, p, uv, col, ctx.clip);
  }
}
}  // namespace

void Image::Populate(UiDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  glm::vec4 c = color;
  c.a *= ctx.alpha;
  if (c.a <= 0.001f) return;
  uint32_t col = PackColor(c);
  Sprite* sp = GetSprite();
  UiTexture* tex = sp ? &sp->texture : nullptr;

  // Shrinks the longer side to the sprite's aspect and shares the slack by pivot. A square sprite
  // in a 200 x 100 rect with pivot 0.5 becomes 100 wide and moves 50 to the right.
  if (preserveAspect && sp && type != ImageType::Sliced && sp->width > 0 && sp->height > 0) {
    float aspect = float(sp->width) / float(sp->height);
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * rt->pivot.x;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * rt->pivot.y;
      r.height = h;
    }
  }

  // A sliced image with no sprite or no borders falls through to the plain drawing below.
  if (type == ImageType::Sliced && sp && sp->HasBorder()) {
    Sliced(ctx, *sp, r, col, fillCenter);
    return;
  }
  if (type == ImageType::Filled) {
    float a = std::clamp(fillAmount, 0.0f, 1.0f);
    if (a <= 0) return;
    bool sliced = sp && sp->HasBorder();
    if (fillMethod == FillMethod::Horizontal) {
      Rect part = r;
      part.width = r.width * a;
      // Origin 1 keeps the right edge fixed: a quarter of a 200 wide rect is 50 wide and starts at
      // r.x + 150.
      if (fillOrigin == 1) part.x = r.x + r.width - part.width;
      // A sprite with borders keeps its rounded ends at the fill edge (progress bars).
      if (sliced) Sliced(ctx, *sp, part, col, fillCenter);
      else AddSub(ctx, tex, r, part, col);
    } else if (fillMethod == FillMethod::Vertical) {
      Rect part = r;
      part.height = r.height * a;
      if (fillOrigin == 1) part.y = r.y + r.height - part.height;
      if (sliced) Sliced(ctx, *sp, part, col, fillCenter);
      else AddSub(ctx, tex, r, part, col);
    } else if (a >= 1) {
      // A complete circle covers the whole rect, so one quad replaces the fan.
      AddSub(ctx, tex, r, r, col);
    } else {
      Radial(ctx, tex, r, a, fillOrigin, fillClockwise, col);
    }
    return;
  }
  Rect h;
  if (HoleRect(h)) {
    // Draw the frame around the hole.
    float x0 = std::clamp(h.x, r.x, r.x + r.width), x1 = std::clamp(h.x + h.width, r.x, r.x + r.width);
    float y0 = std::clamp(h.y, r.y, r.y + r.height), y1 = std::clamp(h.y + h.height, r.y, r.y + r.height);
    // Bottom and top strips span the full width; left and right fill the height between them, so
    // nothing overlaps and blends twice. In a 100 x 100 rect with a hole from (30, 40) to (60, 70)
    // they measure 100 x 40, 100 x 30, 30 x 30 and 40 x 30. The clamping above gives a hole
    // outside the rect strips that still add up to the whole.
    AddSub(ctx, tex, r, {r.x, r.y, r.width, y0 - r.y}, col);
    AddSub(ctx, tex, r, {r.x, y1, r.width, r.y + r.height - y1}, col);
    AddSub(ctx, tex, r, {r.x, y0, x0 - r.x, y1 - y0}, col);
    AddSub(ctx, tex, r, {x1, y0, r.x + r.width - x1, y1 - y0}, col);
    return;
  }
  AddSub(ctx, tex, r, r, col);
}

}  // namespace engine
