#pragma once
// A UI label: UTF-8 text laid out in its rect with alignment, wrapping or overflow, vertical
// truncation and best fit. Glyphs come from the system font chain (FontLibrary) at the pixel
// size they are shown at, so text stays crisp at every canvas scale.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class FontStyle { Normal = 0, Bold = 1 };

class Text : public Graphic {
 public:
  Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

  std::string text;
  int fontSize = 40;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  void VisitFields(FieldVisitor& v) override {
    v.Field("text", text);
    v.Field("color", color);
    v.Field("fontSize", fontSize);
    v.Enum("fontStyle", fontStyle);
    v.Field("lineSpacing", lineSpacing);
    v.Enum("alignment", alignment);
    v.Enum("horizontalOverflow", horizontalOverflow);
    v.Enum("verticalOverflow", verticalOverflow);
    v.Field("resizeTextForBestFit", resizeTextForBestFit);
    v.Field("resizeTextMinSize", resizeTextMinSize);
    v.Field("resizeTextMaxSize", resizeTextMaxSize);
    v.Field("raycastTarget", raycastTarget);
  }

  virtual void SetText(const std::string& t) { text = t; }
  const std::string& GetText() const { return text; }

  // Size of the text at the current font size: unwrapped width; height wrapped to the rect
  // width when wrapping is on.
  float preferredWidth() const;
  float preferredHeight() const;
  // The font size best fit chose at the last layout (fontSize when best fit is off).
  int shownFontSize() const;
  int lineCount() const;

  void Populate(UiDrawContext& ctx) override;

  struct GlyphQuad {
    Rect rect;  // local units
    glm::vec2 uv0, uv1;
  };
  struct Layout {
    std::vector<GlyphQuad> quads;
    int lines = 0;
    float width = 0, height = 0;  // of the laid-out block, local units
    int fontSize = 0;
    bool fits = true;
  };
  // Lays the text out in a box (local units); pixelScale = screen pixels per unit.
  static Layout LayoutText(const std::u32string& cps, int fontSize, bool bold, float lineSpacing, glm::vec2 box,
                           TextAnchor align, bool wrap, bool truncate, float pixelScale);

 private:
  const Layout& Current(float pixelScale) const;
  mutable Layout cache_;
  mutable std::string cacheText_;
  mutable glm::vec2 cacheBox_{-1};
  mutable float cacheScale_ = -1;
  mutable uint64_t cacheGen_ = 0;
  mutable int cacheKey_ = -1;
  mutable float lastScale_ = 1.0f;
};

}  // namespace engine
