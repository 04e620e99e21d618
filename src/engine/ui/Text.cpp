/*
 * Turns a string into glyph quads and adds them to the UI mesh. LayoutText breaks lines and places
 * glyphs in screen pixels, then stores the quads in local units from the box's bottom-left corner.
 * Current caches one such layout and runs the best fit search; Populate moves its quads to the
 * rect and draws them. Populate also records the pixel scale, which the measuring methods reuse,
 * so before the first draw they measure at scale 1.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x0E00 && c <= 0x0E7F) || (c >= 0x3000 && c <= 0x303F);
}
// Thai marks sit on the previous character and take no width of their own.
bool IsCombining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
}

struct Line {
  size_t begin, end;  // codepoint range, end exclusive (trailing spaces dropped)
  float width;        // pixels
};

}  // namespace

// Lines are filled greedily, then aligned as a block. Empty text still yields one empty line,
// while a font size or scale of zero or less yields no lines and leaves fits true.
Text::Layout Text::LayoutText(const std::u32string& cps, int fontSize, bool bold, float lineSpacing, glm::vec2 box,
                              TextAnchor align, bool wrap, bool truncate, float pixelScale) {
  Layout out;
  out.fontSize = fontSize;
  if (fontSize <= 0 || pixelScale <= 0) return out;
  // Glyphs are measured at their real screen size: font size 20 at scale 1.5 gives 30 px, and inv
  // turns results back into local units.
  int px = std::max(1, int(std::lround(fontSize * pixelScale)));
  float inv = 1.0f / pixelScale;
  FontMetrics fm = FontLibrary::Metrics(px);
  float lineH = fm.lineHeight * lineSpacing;
  float maxW = box.x * pixelScale;

  auto adv = [&](char32_t c) { return IsCombining(c) ? 0.0f : FontLibrary::Glyph(c, px, bold).advance; };
  std::vector<Line> lines;
  size_t i = 0, n = cps.size();
  // The test is i <= n, not i < n, so that empty text enters once and gets its line.
  while (i <= n) {
    size_t start = i;
    float w = 0;
    size_t lastBreak = std::string::npos;  // index where the next line would start
    float widthAtBreak = 0;
    bool ended = false, byNewline = false;
    for (; i < n; ++i) {
      char32_t c = cps[i];
      if (c == '\n') {
        lines.push_back({start, i, w});
        ++i;
        ended = byNewline = true;
        break;
      }
      float a = adv(c);
      // The half pixel absorbs rounding. Requiring i > start puts at least one character on each
      // line, so a box narrower than a glyph cannot stall the loop. A space never forces a wrap.
      if (wrap && w + a > maxW + 0.5f && i > start && !IsSpace(c)) {
        if (lastBreak != std::string::npos && lastBreak > start) {
          lines.push_back({start, lastBreak, widthAtBreak});
          i = lastBreak;
        } else {
          // No break point on this line, so the word is cut before the character that does not
          // fit.
          lines.push_back({start, i, w});
        }
        while (i < n && IsSpace(cps[i])) ++i;
        ended = true;
        break;
      }
      if (IsSpace(c)) {
        lastBreak = i + 1;
        widthAtBreak = w;
      } else if (BreaksAnywhere(c)) {
        // A break at the line's own start would give an empty line, so it is not recorded.
        if (i > start) {
          lastBreak = i;
          widthAtBreak = w;
        }
      } else if (i > start && BreaksAnywhere(cps[i - 1]) && !IsCombining(c)) {
        lastBreak = i;
        widthAtBreak = w;
      }
      w += a;
    }
    if (!ended) {
      lines.push_back({start, n, w});
      break;
    }
    if (i == n) {
      // A newline at the very end opens one more empty line: "a\n" has two lines.
      if (byNewline) lines.push_back({n, n, 0});
      break;
    }
  }
  // Trailing spaces do not count for alignment.
  for (Line& l : lines)
    while (l.end > l.begin && IsSpace(cps[l.end - 1])) {
      l.width -= adv(cps[l.end - 1]);
      --l.end;
    }

  // Relies on the enum's order, three columns per row: MiddleRight is 5, so col is 2 and row is 1.
  int col = int(align) % 3, row = int(align) / 3;
  float boxH = box.y * pixelScale;
  int shown = int(lines.size());
  if (truncate) {
    // Whole lines only; the first line shows even when the box is too short.
    int fit = lineH > 0 ? int(std::floor((boxH + 0.01f) / lineH)) : shown;
    // Dropped lines count as not fitting, which makes best fit try a smaller size.
    if (fit < shown) out.fits = false;
    shown = std::max(std::min(shown, fit), std::min(shown, 1));
  }
  float blockH = shown * lineH;
  float maxLine = 0;
  // Measures all lines, even those truncated away, so width, height and fits describe the whole
  // text while out.lines counts only what is shown.
  for (int k = 0; k < int(lines.size()); ++k) maxLine = std::max(maxLine, lines[k].width);
  if (maxLine > maxW + 0.5f) out.fits = false;
  if (blockH > boxH + 0.5f) out.fits = false;
  out.lines = shown;
  out.width = maxLine * inv;
  out.height = lines.size() * lineH * inv;

  // Box in pixels relative to its bottom-left corner; the caller offsets by the rect.
  float top;
  // top is the block's upper edge measured up from the box bottom. With boxH 100 and blockH 60 it
  // is 100, 80 or 60 for upper, middle and lower.
  if (row == 0) top = boxH;
  else if (row == 1) top = (boxH + blockH) * 0.5f;
  else top = blockH;
  // Centre the glyphs' ink inside the line: ascender at the top of the line box.
  float extra = (lineH - (fm.ascender - fm.descender)) * 0.5f;
  for (int k = 0; k < shown; ++k) {
    const Line& l = lines[k];
    // y grows upward, so each line subtracts another lineH. With lineH 50, ascender 38 and
    // descender -10, extra is 1 and the first baseline lies 39 below top.
    float baseline = top - k * lineH - extra - fm.ascender;
    // A line wider than the box gives a negative x, so centred text spills over both sides and
    // right-aligned text over the left.
    float x = col == 0 ? 0 : col == 1 ? (box.x * pixelScale - l.width) * 0.5f : box.x * pixelScale - l.width;
    float prevX = x;
    for (size_t j = l.begin; j < l.end; ++j) {
      char32_t c = cps[j];
      const GlyphInfo& g = FontLibrary::Glyph(c, px, bold);
      // A combining mark is placed from the start of the character before it, not from the
      // advanced pen position.
      float gx = IsCombining(c) ? prevX : x;
      if (g.width > 0 && g.height > 0 && !IsSpace(c)) {
        Rect r{(gx + g.bearingX) * inv, (baseline + g.bearingY - g.height) * inv, g.width * inv, g.height * inv};
        out.quads.push_back({r, g.uv0, g.uv1});
      }
      if (!IsCombining(c)) {
        prevX = x;
        x += g.advance;
      }
    }
  }
  return out;
}

// Returns the cached layout while its inputs are unchanged. The reference points at cache_, so the
// next relayout overwrites what it shows.
const Text::Layout& Text::Current(float pixelScale) const {
  RectTransform* rt = gameObject()->GetComponent<RectTransform>();
  glm::vec2 box = rt ? rt->size() : glm::vec2(0);
  // Folds the layout settings into one number. Any new setting that affects layout must be added
  // here, or changing it would keep the old result. Colour is absent because Populate applies it
  // when drawing.
  int key = fontSize * 131 + int(fontStyle) * 7 + int(alignment) * 17 + int(horizontalOverflow) * 3 +
            int(verticalOverflow) * 5 + (resizeTextForBestFit ? 1 + resizeTextMinSize * 1000 + resizeTextMaxSize * 1000000 : 0) +
            int(lineSpacing * 100) * 37;
  // The atlas generation is compared too, because the quads store atlas uvs.
  if (cacheText_ == text && cacheBox_ == box && cacheScale_ == pixelScale && cacheKey_ == key &&
      cacheGen_ == FontLibrary::AtlasGeneration())
    return cache_;
  std::u32string cps = DecodeUtf8(text);
  bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  bool trunc = verticalOverflow == VerticalWrapMode::Truncate;
  bool bold = fontStyle == FontStyle::Bold;
  if (resizeTextForBestFit) {
    // Clamped so that the range is never empty and starts at 1 or more. The binary search assumes
    // that smaller sizes fit whenever a larger one does: for 10 to 40 it tries 25, then 33 if that
    // fits or 17 if not.
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    // Largest size that fits; the minimum when none does.
    int best = lo;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      Layout l = LayoutText(cps, mid, bold, lineSpacing, box, alignment, wrap, trunc, pixelScale);
      if (l.fits) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    // Laid out again because the last size tried need not be the best one.
    cache_ = LayoutText(cps, best, bold, lineSpacing, box, alignment, wrap, trunc, pixelScale);
  } else {
    cache_ = LayoutText(cps, fontSize, bold, lineSpacing, box, alignment, wrap, trunc, pixelScale);
  }
  cacheGen_ = FontLibrary::AtlasGeneration();
  cacheText_ = text;
  cacheBox_ = box;
  cacheScale_ = pixelScale;
  cacheKey_ = key;
  return cache_;
}

// Measures at fontSize even when best fit is on, in a box too large to limit it. Each call lays
// out afresh and leaves the cache alone.
float Text::preferredWidth() const {
  Layout l = LayoutText(DecodeUtf8(text), fontSize, fontStyle == FontStyle::Bold, lineSpacing, {1e6f, 1e6f},
                        TextAnchor::UpperLeft, false, false, lastScale_);
  return l.width;
}

float Text::preferredHeight() const {
  RectTransform* rt = gameObject()->GetComponent<RectTransform>();
  float w = rt ? rt->size().x : 1e6f;
  Layout l = LayoutText(DecodeUtf8(text), fontSize, fontStyle == FontStyle::Bold, lineSpacing, {w, 1e6f},
                        TextAnchor::UpperLeft, horizontalOverflow == HorizontalWrapMode::Wrap, false, lastScale_);
  return l.height;
}

int Text::shownFontSize() const { return Current(lastScale_).fontSize; }
int Text::lineCount() const { return Current(lastScale_).lines; }

void Text::Populate(UiDrawContext& ctx) {
  if (text.empty()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  glm::vec4 c = color;
  c.a *= ctx.alpha;
  if (c.a <= 0.001f) return;
  // LayoutText returns nothing for a scale of zero or less, hence the fallback to 1.
  lastScale_ = ctx.pixelScale > 0 ? ctx.pixelScale : 1.0f;
  uint64_t gen = FontLibrary::AtlasGeneration();
  const Layout* l = &Current(lastScale_);
  if (gen != FontLibrary::AtlasGeneration()) l = &Current(lastScale_);  // the atlas was cleared meanwhile
  Rect r = rt->rect();
  uint32_t col = PackColor(c);
  UiTexture* atlas = &FontLibrary::Atlas();
  // True when the matrix has no rotation or skew; only then do glyph edges follow the pixel grid.
  bool axisAligned = ctx.world[0][1] == 0 && ctx.world[1][0] == 0;
  for (const GlyphQuad& q : l->quads) {
    Rect lr{q.rect.x + r.x, q.rect.y + r.y, q.rect.width, q.rect.height};
    if (axisAligned) {
      // Snap to whole pixels: the glyph bitmap maps 1:1 onto the screen.
      glm::vec2 p0 = glm::vec2(ctx.world * glm::vec4(lr.x, lr.y, 0, 1));
      glm::vec2 size = glm::vec2(lr.width, lr.height) * ctx.pixelScale;
      // Position and size are rounded separately, so a glyph 7 pixels wide stays 7 wide wherever
      // it lands.
      p0 = glm::round(p0);
      size = glm::round(size);
      glm::vec2 p[4] = {p0, {p0.x, p0.y + size.y}, p0 + size, {p0.x + size.x, p0.y}};
      glm::vec2 uv[4] = {q.uv0, {q.uv0.x, q.uv1.y}, q.uv1, {q.uv1.x, q.uv0.y}};
      ctx.mesh->AddQuad(atlas, p, uv, col, ctx.clip);
    } else {
      ctx.mesh->AddRect(atlas, ctx.world, lr, q.uv0, q.uv1, col, ctx.clip);
    }
  }
}

}  // namespace engine
