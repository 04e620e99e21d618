/*
 * Fits canvases, backgrounds and panels to the shape of the screen. Each component works once, in
 * Awake or Start, from the current screen size, so a later resize is not followed.
 * ScreenAdaptation writes the canvas's matchWidthOrHeight in Awake and BgScaler reads it in Start,
 * so that order must hold.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/AdapterHead.h"
#include "ui/AutoScaler.h"
#include "ui/BgScaler.h"
#include "ui/ElementAdapt.h"
#include "ui/ScreenShape.h"
#include "ui/ScreenAdaptation.h"
#include "ui/WorldBgScaler.h"

PAIRFALL_COMPONENT(ScreenAdaptation)
PAIRFALL_COMPONENT(AutoScaler)
PAIRFALL_COMPONENT(BgScaler)
PAIRFALL_COMPONENT(WorldBgScaler)
PAIRFALL_COMPONENT(AdapterHead)

namespace {
// At least 1, so the ratios below never divide by zero.
float W() { return float(std::max(1, engine::Screen::width())); }
float H() { return float(std::max(1, engine::Screen::height())); }
}  // namespace

void ScreenAdaptation::Awake() {
  auto* c = gameObject()->GetComponent<engine::Canvas>();
  if (!c) {
    engine::log::Error("UI: ScreenAdaptation on {} without a canvas", gameObject()->name());
    return;
  }
  float r = W() / H();
  float R = c->referenceResolution.x / std::max(1.0f, c->referenceResolution.y);
  // Against a 1080x1920 reference (0.5625), a 1080x2400 screen (0.45) takes thin.
  c->matchWidthOrHeight = r < R ? thin : r > R ? fat : middle;
}

void AutoScaler::Start() {
  float r = W() / H();
  float s = r < 0.5f ? thin : r > 0.7f ? fat : middle;
  transform().localScale = glm::vec3(s);
}

void BgScaler::Start() {
  engine::GameObject* co = canvasObj.Get();
  auto* c = co ? co->GetComponent<engine::Canvas>() : nullptr;
  auto* rt = gameObject()->GetComponent<engine::RectTransform>();
  if (!c || !rt) return;
  float m = c->matchWidthOrHeight, RW = c->referenceResolution.x, RH = c->referenceResolution.y;
  float w, h;
  // The canvas size in its own units: the matched side keeps the reference length and the other
  // follows the screen. Width matched, 1080x1920 on a 1080x2400 screen gives 1080x2400. A match
  // strictly between 0 and 1 uses the reference size unchanged.
  if (m <= 0) {
    w = RW;
    h = RW * H() / W();
  } else {
    h = RH;
    w = m >= 1 ? RH * W() / H() : RW;
  }
  glm::vec2 size = rt->size();
  float sx = size.x != 0 ? w / size.x : 0, sy = size.y != 0 ? h / size.y : 0;
  // The larger ratio covers both sides: a 1080x1920 image on 1080x2400 scales by 1.25 and
  // overhangs in width. A side of zero length adds no ratio.
  float s = std::max(sx, sy);
  transform().localScale = {s, s, 1};
}

void WorldBgScaler::Start() {
  height = H();
  width = W();
  size = width * 0.1f / height * 0.1f;
  if (size < 0.5625f) {
    float b = width / 1080.0f;
    scaleX *= b;
    scaleY *= b;
    // Half the height left uncovered, at 100 pixels per unit: with scaleY 1 and height 2400 this
    // is 2.4, just enough to bring the image flush with one edge. The camera's half height is then
    // 12.
    dis = (height - 1920.0f * scaleY) / 200.0f;
    cameraSize = height / 200.0f;
    if (engine::Camera* cam = engine::Camera::main()) cam->orthographicSize = cameraSize;
    else engine::log::Warn("ADAPT: no main camera to resize");
    transform().localScale = {scaleX, scaleY, 1};
    newDis = isDown ? -dis : isUp ? dis : 0.0f;
    transform().localPosition = {0, newDis, 0};
  }
}

void AdapterHead::Awake() {
  if (!ui::IsBangScreen()) return;
  auto* rt = gameObject()->GetComponent<engine::RectTransform>();
  if (isMove) {
    if (rt) rt->SetAnchoredPosition(rt->anchoredPosition - glm::vec2(0, 100));
    else transform().localPosition.y -= 100;
    return;
  }
  if (!rt) return;
  // Top edge 100 units lower, bottom edge where it was.
  rt->sizeDelta.y -= 100;
  // Moving by the pivot's share holds the bottom still: at pivot 0.5, height 300 around 0 becomes
  // 200 around -50, so the bottom stays at -150.
  rt->anchoredPosition.y -= 100 * rt->pivot.y;
  rt->Apply();
}

// With match set, a height becomes a width: 960 on 1080x1920 gives 540. Otherwise a width becomes
// a height.
float ElementAdapt::GetScreenAdapt(float facter, bool match) { return match ? facter / H() * W() : facter / W() * H(); }
float ElementAdapt::AdaptByHeight(float height) { return height / H() * W(); }
float ElementAdapt::AdaptByWidth(float width) { return width / W() * H(); }
