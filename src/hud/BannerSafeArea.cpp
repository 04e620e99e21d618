/*
 * Lifts the panel each frame by the banner's height, converted from screen pixels to canvas units.
 * Start records the resting y once and LateUpdate always adds to that value, so the lift never
 * builds up from frame to frame.
 */
#include "hud/BannerSafeArea.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/AdsSdk.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/PluginManager.h"

PAIRFALL_COMPONENT(BannerSafeArea)

int BannerSafeArea::ReservedPixels() {
  int showing = engine::AdsSdk::BottomBannerHeight();
  if (showing > 0 || PluginManager::Instance().AdsDisable()) return showing;
  return engine::AdsSdk::BannerHeightFor(engine::Screen::height());
}

void BannerSafeArea::Start() {
  rect_ = gameObject()->GetComponent<engine::RectTransform>();
  canvas_ = gameObject()->GetComponentInParent<engine::Canvas>();
  if (auto* rt = rect_.Get()) baseY_ = rt->anchoredPosition.y;
  LateUpdate();  // in place before the first frame draws
}

void BannerSafeArea::LateUpdate() {
  auto* rt = rect_.Get();
  if (!rt) return;
  auto* canvas = canvas_.Get();
  float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  float reserved = float(ReservedPixels()) / scale;
  // With 150 pixels reserved, scale 2 and spare 30, the lift is 75 - 30 = 45; a spare larger than
  // the banner gives 0.
  rt->anchoredPosition.y = baseY_ + std::max(0.0f, reserved - spare);
}
