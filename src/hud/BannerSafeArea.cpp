#include "hud/BannerSafeArea.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/AdsSdk.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

PAIRFALL_COMPONENT(BannerSafeArea)

void BannerSafeArea::VisitFields(engine::FieldVisitor& v) { v.Field("spare", spare); }

void BannerSafeArea::Start() {
  rect_ = gameObject()->GetComponent<engine::RectTransform>();
  canvas_ = gameObject()->GetComponentInParent<engine::Canvas>();
  if (auto* rt = rect_.Get()) baseY_ = rt->anchoredPosition.y;
}

void BannerSafeArea::LateUpdate() {
  auto* rt = rect_.Get();
  if (!rt) return;
  auto* canvas = canvas_.Get();
  float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  float covered = float(engine::AdsSdk::BottomBannerHeight()) / scale;
  rt->anchoredPosition.y = baseY_ + std::max(0.0f, covered - spare);
}
