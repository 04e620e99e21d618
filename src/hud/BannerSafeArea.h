#pragma once
// Keeps a bottom-anchored panel's buttons (the booster strip) clear of the advertising banner
// while one shows at the bottom of the screen: the panel rises by what the banner covers
// beyond `spare`, the empty strip at the panel's bottom (in canvas units) it may cover.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class BannerSafeArea : public engine::Component {
 public:
  float spare = 0;

  void VisitFields(engine::FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Handle<engine::RectTransform> rect_;
  engine::Handle<engine::Canvas> canvas_;
  float baseY_ = 0;
};
