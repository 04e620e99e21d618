/*
 * Implements four visual widgets: a mask with a movable hole, a text that fits its font to its
 * rect, a frame-rate label and a band of light sweeping over an image. The first three work
 * directly on scene components. For the light, Start fills the material map, a routine moves the
 * band by rewriting _XOffset, and Populate reads the map to build triangles. Band supplies the
 * geometry to both Populate and BandCorners, so the two agree on where the band is.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"
#include "ui/BestFitBitmapFontText.h"
#include "ui/CutoutMask.h"
#include "ui/FlowLight.h"
#include "ui/ShowFPS.h"

PAIRFALL_COMPONENT(CutoutMask)
PAIRFALL_COMPONENT(BestFitBitmapFontText)
PAIRFALL_COMPONENT(ShowFPS)
PAIRFALL_COMPONENT(FlowLight)

void CutoutMask::Awake() {
  // Without a child named "cutout" the target keeps its earlier value, and the image is given
  // whatever that is.
  if (engine::GameObject* c = gameObject()->FindChild("cutout")) target = c->GetComponent<engine::RectTransform>();
  if (auto* img = gameObject()->GetComponent<engine::Image>()) img->SetHole(target.Get());
}

// Switches the hole, not the mask itself. The size is zeroed in both directions, so an old hole
// does not reappear; SetTarget relies on this order and sets the size afterwards.
void CutoutMask::SetActive(bool active) {
  engine::RectTransform* t = target.Get();
  if (!t) return;
  t->gameObject()->SetActive(active);
  t->SetSizeDelta({0, 0});
}

void CutoutMask::SetTarget(engine::RectTransform* rt) {
  if (!rt) return;
  SetActive(true);
  engine::RectTransform* t = target.Get();
  if (!t) return;
  // Same size and place on screen as rt, whatever the two parents' scales.
  glm::vec3 ts = t->transform().parent() ? t->transform().parent()->lossyScale() : glm::vec3(1);
  glm::vec3 rs = rt->transform().lossyScale();
  // With both anchors on one point, sizeDelta is the full size rather than a difference from the
  // parent's.
  t->anchorMin = t->anchorMax = {0.5f, 0.5f};
  // The position set below is that of the pivot, so the pivots must match for the two rects to
  // coincide.
  t->pivot = rt->pivot;
  // A target 100 wide at scale 2, under a cutout parent at scale 0.5, needs 100 * 2 / 0.5 = 400.
  // The lower bound avoids division by a zero scale.
  t->sizeDelta = rt->size() * glm::vec2(rs) / glm::max(glm::vec2(ts), glm::vec2(1e-6f));
  t->transform().SetPosition(rt->transform().position());
  t->Apply();
}

// Unlike the overload above, the rect's size is used without any scale correction.
void CutoutMask::SetTarget(const engine::Rect& rect) {
  SetActive(true);
  engine::RectTransform* t = target.Get();
  if (!t) return;
  t->anchorMin = t->anchorMax = {0.5f, 0.5f};
  t->sizeDelta = rect.size();
  t->transform().SetPosition({rect.x, rect.y, 0});
  t->Apply();
}

// False only inside an active hole, where the mask lets the pointer through. Without a hole, every
// point is valid.
bool CutoutMask::IsRaycastLocationValid(glm::vec2 screen) const {
  engine::RectTransform* t = target.Get();
  if (!t || !t->gameObject()->activeInHierarchy()) return true;
  return !t->ContainsScreenPoint(screen);
}

void BestFitBitmapFontText::SetText(const std::string& t) {
  text = t;
  // Set before measuring, so the preferred width is that of the unwrapped text.
  horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  auto* rt = gameObject() ? gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  float pw = preferredWidth(), ph = preferredHeight();
  // An empty text has no preferred size: keep the font as it is.
  if (pw <= 0 || ph <= 0) return;
  glm::vec2 size = rt->size();
  // The tighter axis decides. At font size 40, a preferred size of 200 x 50 in a rect of 100 x 50
  // gives min(0.5, 1) = 0.5, so size 20. A factor above 1 enlarges the font.
  float k = std::min(size.x / pw, size.y / ph);
  int fs = int(k * float(fontSize));
  // std::clamp needs its upper bound to be no less than the lower one; the inner max ensures that
  // when the two limits are crossed.
  fontSize = std::clamp(fs, resizeTextMinSize, std::max(resizeTextMinSize, resizeTextMaxSize));
}

void ShowFPS::Start() {
  auto* g = engine::GameObject::Create("fps", gameObject());
  auto* rt = g->AddComponent<engine::RectTransform>();
  // Anchor and pivot are both the top left corner, so the offset reads as 50 to the right and 32
  // down.
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0, 1};
  rt->anchoredPosition = {50, -32};
  rt->sizeDelta = {100, 100};
  auto* t = g->AddComponent<engine::Text>();
  t->fontSize = 24;
  t->alignment = engine::TextAnchor::UpperLeft;
  t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  t->raycastTarget = false;
  label_ = t;
  // The first interval starts here, after the label is built.
  mLastFrameTime = engine::Time::realtimeSinceStartup() * 1000.0;
}

void ShowFPS::Update() {
  double now = engine::Time::realtimeSinceStartup() * 1000.0;
  // A frame at the sample's own instant (the first one) belongs to no interval.
  if (now > mLastFrameTime) ++mFrameCount;
  if (now - mLastFrameTime >= 1000.0) {
    // Divides by the time that really passed, since a sample seldom ends on the exact second: 61
    // frames in 1016 ms give 60.04, shown as 60.
    mLastFps = float(mFrameCount / ((now - mLastFrameTime) / 1000.0));
    mFrameCount = 0;
    mLastFrameTime = now;
  }
  // mLastFps is static, so a new instance shows the last sampled rate, or 0 before any sample,
  // until its own first second is over.
  if (engine::Text* t = label_.Get()) t->text = "fps: " + std::to_string(int(std::lround(mLastFps)));
}

// A missing parameter reads as 0. Scalars are stored as vectors with equal components, so x is
// enough.
float FlowLight::Param(const std::string& name) const {
  auto it = material.find(name);
  return it == material.end() ? 0.0f : it->second.x;
}

void FlowLight::Start() {
  // Populate draws nothing while this name is empty, so it also marks the component as started.
  shader = "Custom/UI/FlowLight";
  material["_FlowlightColor"] = lightColor;
  material["_Lengthlitandlar"] = glm::vec4(lengthlitandlar);
  material["_MoveSpeed"] = glm::vec4(1);
  material["_Power"] = glm::vec4(power);
  material["_LargeWidth"] = glm::vec4(0.005f);
  material["_LittleWidth"] = glm::vec4(0.001f);
  material["_SkewRadio"] = glm::vec4(skew);
  material["_MoveTime"] = glm::vec4(1);
  material["_WidthRate"] = glm::vec4(widthRate);
  material["_XOffset"] = glm::vec4(startOffset);
  StartRoutine(Run(this));
}

// Holds a handle instead of a pointer because the component can be destroyed during a wait; the
// loop tests it again after each one.
engine::Routine FlowLight::Run(engine::Handle<FlowLight> self) {
  co_await engine::Seconds(self->startDelay);
  while (self) {
    FlowLight* f = self.Get();
    engine::Tween::Value(f->startOffset, f->endOffset, f->duration, [self](float v) {
      if (self) self->material["_XOffset"] = glm::vec4(v);
    }).SetEase(engine::Ease::Linear).SetTarget(f);  // an even sweep
    // The wait covers the sweep and the pause: duration 1 and interval 2 start a sweep every 3
    // seconds. The minimum keeps the loop from spinning without a wait when both are zero.
    co_await engine::Seconds(std::max(0.01f, f->duration + f->interval));
  }
}

namespace {

// Brightness across the band (u 0..1): a soft glow with a bright core.
float BandProfile(float u) {
  // The squared sine is the glow and the twelfth power the core. The centre gives 0.5 + 0.5 = 1,
  // the edges 0, and u = 0.25 about 0.25 + 0.008.
  float s = std::sin(std::numbers::pi_v<float> * std::clamp(u, 0.0f, 1.0f));
  return 0.5f * s * s + 0.5f * std::pow(s, 12.0f);
}

// The sprite's alpha as a coverage texture: drawn as white with the sprite's alpha, so the
// light tints only where the image is opaque (not its transparent rim or rounded corners).
engine::UiTexture* AlphaMask(engine::Sprite& sp) {
  // Masks are kept per sprite path until the program ends, so the returned pointers remain valid
  // between frames.
  static std::map<std::string, std::unique_ptr<engine::UiTexture>> masks;
  auto& slot = masks[sp.path];
  if (slot) return slot->pixels.empty() ? nullptr : slot.get();
  // The empty entry is stored before loading, so a failure is remembered and later calls return
  // nullptr without trying again.
  slot = std::make_unique<engine::UiTexture>();
  if (sp.texture.pixels.empty() && !engine::SpriteCache::LoadPixels(sp)) return nullptr;
  const auto& px = sp.texture.pixels;
  int w = sp.texture.width, h = sp.texture.height;
  if (w <= 0 || h <= 0 || sp.texture.alphaOnly || px.size() < size_t(w) * size_t(h) * 4) return nullptr;
  slot->width = w;
  slot->height = h;
  slot->alphaOnly = true;
  slot->pixels.resize(size_t(w) * size_t(h));
  // Pixels are four bytes each, with alpha last.
  for (size_t i = 0; i < slot->pixels.size(); ++i) slot->pixels[i] = px[i * 4 + 3];
  return slot.get();
}

struct BandFrame {
  float center, cy, slope, width;
  // Maps a point to its place across the band: 0 on the left edge, 0.5 on the centre line, 1 on
  // the right edge. The centre line shifts by slope for each unit of height away from cy.
  float U(glm::vec2 p) const { return (p.x - slope * (p.y - cy) - center) / width + 0.5f; }
};

BandFrame Band(const engine::Rect& r, float xOffset, float skew, float widthRate) {
  // A rate below 1 counts as 1, and the minimum of 4 keeps U from dividing by zero. For a 100 x 40
  // rect at x = 0, skew 0.5 and rate 4, the width is 50 and the lean 10, so the centre runs from
  // -36 to 136 and stands at 50 for offset 0.5.
  float width = std::max(4.0f, r.width * 2.0f / std::max(1.0f, widthRate));
  float lean = std::abs(skew) * r.height * 0.5f;
  // One unit beyond touching at both ends, so the band is wholly off the image there.
  float from = r.x - width * 0.5f - lean - 1, to = r.x + r.width + width * 0.5f + lean + 1;
  return {from + (to - from) * xOffset, r.y + r.height * 0.5f, skew, width};
}

// Keeps the part of a convex polygon where keep(p) >= 0 (keep is affine).
template <class F>
std::vector<glm::vec2> ClipPolygon(const std::vector<glm::vec2>& in, F keep) {
  std::vector<glm::vec2> out;
  for (size_t i = 0; i < in.size(); ++i) {
    glm::vec2 a = in[i], b = in[(i + 1) % in.size()];
    float ka = keep(a), kb = keep(b);
    if (ka >= 0) out.push_back(a);
    // The edge crosses the boundary, so one value is negative and the other is not, and the
    // divisor cannot be zero. With ka = 3 and kb = -1 the new point lies 3/4 of the way from a to
    // b.
    if ((ka >= 0) != (kb >= 0)) out.push_back(a + (b - a) * (ka / (ka - kb)));
  }
  return out;
}

// A part of the image's rect and the sprite uvs it shows.
struct Cell {
  engine::Rect r;
  glm::vec2 uv0, uv1;
};

// The cells as the image draws them: nine for a sliced sprite, else the whole rect.
std::vector<Cell> CellsOf(const engine::Rect& r, const engine::Image* img, const engine::Sprite* sp) {
  if (!sp || !img || img->type != engine::ImageType::Sliced || !sp->HasBorder()) return {{r, {0, 0}, {1, 1}}};
  const engine::SliceGrid g = engine::SliceGridOf(*sp, r);
  const float *xs = g.xs, *ys = g.ys, *us = g.us, *vs = g.vs;
  std::vector<Cell> cells;
  // Empty cells are left out; Populate divides by the cell size to find uvs.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
        cells.push_back({{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}});
  return cells;
}

constexpr int kBandStrips = 12;  // the profile is drawn piecewise linear across these

}  // namespace

void FlowLight::BandCorners(glm::vec2 out[4]) const {
  auto* rt = rectTransform();
  engine::Rect r = rt ? rt->rect() : engine::Rect{};
  BandFrame b = Band(r, Param("_XOffset"), Param("_SkewRadio"), Param("_WidthRate"));
  float y0 = r.y, y1 = r.y + r.height;
  // The inverse of BandFrame::U at a given height, so the corners lie exactly on the band's edges.
  auto x = [&](float u, float y) { return b.center + (u - 0.5f) * b.width + b.slope * (y - b.cy); };
  out[0] = {x(0, y0), y0};
  out[1] = {x(0, y1), y1};
  out[2] = {x(1, y1), y1};
  out[3] = {x(1, y0), y0};
}

void FlowLight::Populate(engine::UiDrawContext& ctx) {
  auto* rt = rectTransform();
  if (shader.empty() || !rt) return;  // not started yet
  engine::Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  BandFrame b = Band(r, Param("_XOffset"), Param("_SkewRadio"), Param("_WidthRate"));
  // Quick out when the band is off the image.
  glm::vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  // U is affine, so its extremes over the rect are found at the corners.
  float uMin = 1e9f, uMax = -1e9f;
  for (glm::vec2 c : corners) {
    uMin = std::min(uMin, b.U(c));
    uMax = std::max(uMax, b.U(c));
  }
  if (uMax <= 0 || uMin >= 1) return;
  auto* img = gameObject()->GetComponent<engine::Image>();
  engine::Sprite* sp = img ? img->GetSprite() : nullptr;
  engine::UiTexture* mask = sp ? AlphaMask(*sp) : nullptr;
  auto it = material.find("_FlowlightColor");
  glm::vec4 c = (it == material.end() ? lightColor : it->second) * color;
  // Power is doubled and capped: 0.25 gives half strength, 0.5 or more gives full strength.
  float peak = c.a * std::clamp(Param("_Power") * 2.0f, 0.0f, 1.0f) * ctx.alpha;
  auto screen = [&](glm::vec2 p) { return glm::vec2(ctx.world * glm::vec4(p, 0, 1)); };
  // Without a mask there are no texels to line up with, so the null sprite makes CellsOf return
  // the whole rect as one cell.
  for (const Cell& cell : CellsOf(r, img, mask ? sp : nullptr)) {
    std::vector<glm::vec2> cellPoly = {cell.r.min(), {cell.r.x, cell.r.y + cell.r.height}, cell.r.max(),
                                       {cell.r.x + cell.r.width, cell.r.y}};
    auto uvOf = [&](glm::vec2 p) {
      glm::vec2 t = (p - cell.r.min()) / cell.r.size();
      return cell.uv0 + (cell.uv1 - cell.uv0) * t;
    };
    for (int k = 0; k < kBandStrips; ++k) {
      float u0 = float(k) / kBandStrips, u1 = float(k + 1) / kBandStrips;
      if (u1 <= uMin || u0 >= uMax) continue;
      // Two clips leave the part of the cell between u0 and u1. Clipping happens in the rect's own
      // space, before the world transform, where U and the uvs are defined.
      auto poly = ClipPolygon(cellPoly, [&](glm::vec2 p) { return b.U(p) - u0; });
      poly = ClipPolygon(poly, [&](glm::vec2 p) { return u1 - b.U(p); });
      if (poly.size() < 3) continue;
      float a0 = BandProfile(u0), a1 = BandProfile(u1);
      auto colourOf = [&](glm::vec2 p) {
        // A strip is 1 / kBandStrips wide, so this runs from 0 at u0 to 1 at u1. Neighbouring
        // strips share the same profile value at their common edge, which avoids a visible step.
        float t = std::clamp((b.U(p) - u0) * kBandStrips, 0.0f, 1.0f);
        return engine::PackColor({c.r, c.g, c.b, peak * (a0 + (a1 - a0) * t)});
      };
      // A clipped convex polygon stays convex, so a fan from its first corner covers it: five
      // corners give three triangles.
      for (size_t i = 1; i + 1 < poly.size(); ++i) {
        glm::vec2 q[3] = {poly[0], poly[i], poly[i + 1]};
        glm::vec2 p[3] = {screen(q[0]), screen(q[1]), screen(q[2])};
        glm::vec2 t[3] = {uvOf(q[0]), uvOf(q[1]), uvOf(q[2])};
        uint32_t col[3] = {colourOf(q[0]), colourOf(q[1]), colourOf(q[2])};
        ctx.mesh->AddTriangle(mask, p, t, col, ctx.clip);
      }
    }
  }
}
