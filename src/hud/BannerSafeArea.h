#pragma once
// Keeps a bottom-anchored panel's buttons (the booster strip) clear of the advertising banner.
// The banner's height is reserved whether it shows or not, so the panel stands still when the
// banner comes and goes: the panel sits higher by the banner's height beyond `spare`, the empty
// strip at the panel's bottom (in canvas units) the banner may cover. With ads switched off
// (the no-ads purchase) nothing is reserved once no banner shows.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class BannerSafeArea : public engine::Component {
 public:
  float spare = 0;

  void VisitFields(engine::FieldVisitor& v) override { v.Field("spare", spare); }
  void Start() override;
  void LateUpdate() override;

  // Screen pixels kept for the banner at the bottom of the screen.
  static int ReservedPixels();

 private:
  engine::Handle<engine::RectTransform> rect_;
  engine::Handle<engine::Canvas> canvas_;
  float baseY_ = 0;
};
