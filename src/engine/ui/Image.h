#pragma once
// A UI image: a sprite (or a plain colour) drawn in its rect, simple, 9-sliced or filled.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
// fillOrigin: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right,
// 2 top, 3 left.

struct Sprite;

// The 4 x 4 lines of a 9-slice: cell edges in the rect and in the sprite's uv space. Borders
// larger than the rect shrink together, as a pill shape would.
struct SliceGrid {
  float xs[4], ys[4], us[4], vs[4];
};
SliceGrid SliceGridOf(const Sprite& sp, const Rect& r);

class Image : public Graphic {
 public:
  std::string sprite;  // resource path, e.g. "Sprite/Coins"; empty draws the colour only
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool fillCenter = true;

  void VisitFields(FieldVisitor& v) override {
    v.Field("sprite", sprite);
    v.Field("color", color);
    v.Enum("imageType", type);  // "type" names the component in templates
    v.Enum("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
    v.Field("raycastTarget", raycastTarget);
    v.Field("fillClockwise", fillClockwise);
    v.Field("preserveAspect", preserveAspect);
    v.Field("fillCenter", fillCenter);
  }

  void Populate(UiDrawContext& ctx) override;
  bool HitLocal(glm::vec2 local) const override;

  // The sprite's pixel size as the rect size (nothing without a sprite).
  void SetNativeSize();
  Sprite* GetSprite() const;

  // A rect (usually a child) through which the image is not drawn and not hit: the cut-out.
  void SetHole(RectTransform* hole) { hole_ = hole; }
  RectTransform* hole() const { return hole_.Get(); }

 private:
  bool HoleRect(Rect& local) const;
  Handle<RectTransform> hole_;
};

}  // namespace engine
