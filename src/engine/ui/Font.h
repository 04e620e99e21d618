#pragma once
// System fonts through fontconfig, rasterised by FreeType into one glyph atlas. A codepoint is
// drawn with the first face of the chain that has it: the configured names that are installed
// (the game's own list), then Debian families covering Latin, Cyrillic, CJK and Thai, then the
// generic sans-serif. Glyphs are rasterised at the pixel size they are shown at.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiMesh.h"

namespace engine {

struct GlyphInfo {
  glm::vec2 uv0{0}, uv1{0};
  int width = 0, height = 0;      // bitmap pixels
  int bearingX = 0, bearingY = 0;  // from the pen on the baseline to the bitmap's top-left
  float advance = 0;               // pixels
  bool found = false;              // false: no face has the codepoint (a box is shown)
};

struct FontMetrics {
  float ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender is negative
};

// The text of cache/fonts.json: its stamp, and its names (name -> [file, face index]) when
// every entry is well formed. Empty when it is sound, else what is wrong with it.
std::string ReadFontCacheText(std::string_view text, std::string& stamp, std::string& namesJson);

class FontLibrary {
 public:
  // Names tried first (the game's list); takes effect at the next Init.
  static void SetPreferredNames(std::vector<std::string> names);
  static bool Init();  // idempotent; false when no face could be opened
  static bool Available();
  static void Shutdown();

  // Whether fontconfig resolves any of these names to an installed font file.
  static bool CanCreateFont(const std::vector<std::string>& names);

  static const GlyphInfo& Glyph(uint32_t codepoint, int pixelSize, bool bold = false);
  static FontMetrics Metrics(int pixelSize);
  static bool HasGlyph(uint32_t codepoint);

  static UiTexture& Atlas();
  // Bumped whenever the atlas is cleared (cached layouts must be rebuilt).
  static uint64_t AtlasGeneration();
  static void ClearAtlas();
  static int CachedGlyphCount();
  static std::vector<std::string> FaceFiles();
};

// UTF-8 to codepoints; bad bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);

}  // namespace engine
