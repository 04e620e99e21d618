/*
 * Finds system fonts, rasterizes glyphs on demand into one shared alpha atlas and converts between
 * UTF-8 and code points. Init runs lazily: it resolves family names through a cached fontconfig
 * lookup, opens the faces in order of priority and resets the atlas. Glyph then maps a code point
 * to the first face that has it, renders it once per size and weight, and returns the stored
 * entry. When the atlas fills up everything in it is dropped and the generation number rises,
 * which tells holders of texture coordinates to ask again. All of this shares one static State
 * without locking.
 */
#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {

constexpr int kAtlasSize = 2048;

struct Face {
  std::string file;
  FT_Face face = nullptr;
  // Pixel size last set on the face, -1 before the first; SetSize uses it to skip repeated calls.
  int sizeSet = -1;
};

struct State {
  bool tried = false;
  FT_Library ft = nullptr;
  std::vector<Face> faces;
  std::vector<std::string> preferred;
  std::unordered_map<uint32_t, std::pair<int, uint32_t>> charMap;  // codepoint -> face, glyph
  // Glyph hands out references into this map. They survive later insertions but not a clear, so
  // they end with the next atlas reset or Shutdown.
  std::unordered_map<uint64_t, GlyphInfo> glyphs;
  UiTexture atlas;
  int shelfX = 1, shelfY = 1, shelfH = 0;
  uint64_t generation = 1;
  GlyphInfo missing;
};
State& S() {
  static State s;
  return s;
}

const char* kDebianFamilies[] = {"Noto Sans", "Noto Sans CJK SC", "Noto Sans Thai", "DejaVu Sans", "Loma", "Garuda"};

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}

// File of an installed font whose family is exactly `name` (generic names accept any match).
bool Resolve(const std::string& name, std::string& file, int& index) {
  if (!FcInit()) return false;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!pat) return false;
  FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  // Fontconfig answers with its nearest font even when the family is not installed, which is why
  // the family is compared below.
  FcPattern* m = FcFontMatch(nullptr, pat, &res);
  FcPatternDestroy(pat);
  if (!m) return false;
  bool ok = false;
  FcChar8* f = nullptr;
  FcChar8* fam = nullptr;
  bool generic = name == "sans-serif" || name == "serif" || name == "monospace";
  if (FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch) {
    bool familyOk = generic;
    // A font can list several family names, such as localized ones, so all are tried until one
    // matches, ignoring case.
    for (int i = 0; !familyOk && FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
      familyOk = Lower(reinterpret_cast<const char*>(fam)) == Lower(name);
    if (familyOk) {
      file = reinterpret_cast<const char*>(f);
      // Collection files hold several faces; the index picks one and stays 0 when the pattern has
      // none.
      index = 0;
      FcPatternGetInteger(m, FC_INDEX, 0, &index);
      ok = true;
    }
  }
  // f and fam point into m, so the path had to be copied before this.
  FcPatternDestroy(m);
  return ok;
}

// What fontconfig answered last time, kept in the storage folder: starting fontconfig reads
// every font configuration file, which cost a start more than anything else in the UI. The
// answers hold while the font folders are unchanged and every file named still exists.
class ResolveCache {
 public:
  ResolveCache() {
    path_ = Storage::Path("cache/fonts.json");
    stamp_ = Stamp();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    auto text = Storage::Read(path_);
    std::string stamp;
    const nlohmann::json* names = nullptr;
    nlohmann::json j;
    std::string why = Parse(text ? *text : std::string(), j, stamp, names);
    if (!why.empty()) {
      // Dropped whole: the answers asked for now are written back as a clean file.
      log::Warn("FONT: {} is damaged ({}); asking fontconfig again", path_.string(), why);
      // Makes the next Save replace the damaged file even if no new answer is stored.
      changed_ = true;
      return;
    }
    // With another stamp the old answers are dropped and names_ stays empty. The copy is needed
    // because names points into the local j.
    if (stamp == stamp_ && names) names_ = *names;
  }
  // Returns an empty string on success, else the reason. names points into j, so j must outlive
  // it. Parsing runs without exceptions; broken text becomes a discarded value for the reader to
  // report.
  static std::string Parse(std::string_view text, nlohmann::json& j, std::string& stamp,
                           const nlohmann::json*& names) {
    j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    JsonReader r(j);
    r.Read("stamp", stamp);
    names = r.Object("names");
    std::string why = r.Problem();
    if (why.empty() && names)
      for (auto& [name, entry] : names->items()) {
        std::string file;
        int index = 0;
        if (!ReadEntry(entry, file, index)) return "the entry of \"" + name + "\" is not [file, index >= 0]";
      }
    return why;
  }
  // True with the cached answer (file empty: not installed), false when fontconfig must ask.
  bool Find(const std::string& name, std::string& file, int& index) const {
    auto it = names_.find(name);
    if (it == names_.end() || !ReadEntry(*it, file, index)) return false;
    struct stat st;
    // A remembered "not installed" counts as an answer, while a path that no longer exists forces
    // a new lookup.
    return file.empty() || ::stat(file.c_str(), &st) == 0;
  }
  // Changes memory only; the file is written by Save, so a run of lookups costs one write.
  void Store(const std::string& name, const std::string& file, int index) {
    names_[name] = nlohmann::json::array({file, index});
    changed_ = true;
  }
  void Save() {
    if (changed_) Storage::WriteAtomic(path_, nlohmann::json{{"stamp", stamp_}, {"names", names_}}.dump());
    changed_ = false;
  }

 private:
  // [file, face index]; FreeType takes a negative index as a question, not a face.
  static bool ReadEntry(const nlohmann::json& e, std::string& file, int& index) {
    return e.is_array() && e.size() == 2 && JsonAs(e[0], file) && JsonAs(e[1], index) && index >= 0;
  }
  // Joins the folders' modification times, with "-" for a missing one, so creating a folder
  // changes the stamp too. A folder's time moves only when its direct entries change, which is why
  // the two subfolders are listed themselves.
  static std::string Stamp() {
    std::string out;
    for (const char* dir : {"/etc/fonts", "/usr/share/fonts", "/usr/share/fonts/truetype", "/usr/share/fonts/opentype",
                            "/usr/local/share/fonts"}) {
      struct stat st;
      out += ::stat(dir, &st) == 0 ? std::to_string(st.st_mtime) : "-";
      out += ";";
    }
    if (const char* home = std::getenv("HOME")) {
      struct stat st;
      std::string d = std::string(home) + "/.local/share/fonts";
      out += ::stat(d.c_str(), &st) == 0 ? std::to_string(st.st_mtime) : "-";
    }
    return out;
  }
  std::filesystem::path path_;
  std::string stamp_;
  nlohmann::json names_ = nlohmann::json::object();
  bool changed_ = false;
};

}  // namespace

std::string ReadFontCacheText(std::string_view text, std::string& stamp, std::string& namesJson) {
  nlohmann::json j;
  const nlohmann::json* names = nullptr;
  std::string why = ResolveCache::Parse(text, j, stamp, names);
  // The names are given back as text only when the whole input was valid; otherwise the string is
  // empty.
  namesJson = why.empty() && names ? names->dump() : std::string();
  return why;
}

namespace {
// The cache of the current storage folder, read afresh when the folder changes.
ResolveCache& FontCache() {
  static std::unique_ptr<ResolveCache> cache;
  static std::filesystem::path root;
  // A change of folder destroys the previous object, so references from earlier calls end here and
  // answers not yet saved are lost.
  if (!cache || root != Storage::Root()) cache = std::make_unique<ResolveCache>(), root = Storage::Root();
  return *cache;
}

// Resolve through the cache; new answers are written by the caller's FontCache().Save().
bool ResolveCached(const std::string& name, std::string& file, int& index) {
  ResolveCache& cache = FontCache();
  if (!cache.Find(name, file, index)) {
    // A failure is stored as an empty path, so a font that is not installed is not looked up again
    // on the next start.
    if (!Resolve(name, file, index)) file.clear(), index = 0;
    cache.Store(name, file, index);
  }
  return !file.empty();
}

// Empties the atlas and the glyph table together, since the entries' coordinates would otherwise
// point at erased pixels. Raising the generation tells users of old coordinates to fetch them
// again. Packing restarts at 1 to leave a border.
void ResetAtlas() {
  State& s = S();
  s.atlas.width = s.atlas.height = kAtlasSize;
  s.atlas.alphaOnly = true;
  s.atlas.pixels.assign(size_t(kAtlasSize) * kAtlasSize, 0);
  s.atlas.dirty = true;
  s.shelfX = s.shelfY = 1;
  s.shelfH = 0;
  s.glyphs.clear();
  ++s.generation;
  // A small white block for the "missing glyph" box.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) s.atlas.pixels[size_t(kAtlasSize - 4 + y) * kAtlasSize + kAtlasSize - 4 + x] = 255;
}

// Packs in shelves: glyphs go left to right, and a new shelf starts above the tallest glyph of the
// last one. A 10x12 and then an 8x15 glyph land at (1, 1) and (12, 1), and the next shelf starts
// at row 17. One texel is left between neighbours, and the last 8 rows stay free for the white
// block.
bool Place(int w, int h, int& ox, int& oy) {
  State& s = S();
  // Refuses what would not fit even in an empty atlas, so a retry after ResetAtlas succeeds for
  // anything that passes here.
  if (w + 2 > kAtlasSize || h + 2 > kAtlasSize - 8) return false;
  if (s.shelfX + w + 1 > kAtlasSize) {
    s.shelfY += s.shelfH + 1;
    s.shelfX = 1;
    s.shelfH = 0;
  }
  if (s.shelfY + h + 1 > kAtlasSize - 8) return false;
  ox = s.shelfX;
  oy = s.shelfY;
  s.shelfX += w + 1;
  s.shelfH = std::max(s.shelfH, h);
  return true;
}

bool SetSize(Face& f, int px) {
  if (f.sizeSet == px) return true;
  if (FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(px)) != 0) {
    // Bitmap-only faces: take the first strike.
    if (f.face->num_fixed_sizes > 0) FT_Select_Size(f.face, 0);
    else return false;
  }
  f.sizeSet = px;
  return true;
}

}  // namespace

// Takes effect at the next real initialization, so call it before the first use of the library or
// after Shutdown.
void FontLibrary::SetPreferredNames(std::vector<std::string> names) { S().preferred = std::move(names); }

bool FontLibrary::Init() {
  State& s = S();
  // The outcome of the first attempt, failure included, stands until Shutdown.
  if (s.tried) return !s.faces.empty();
  s.tried = true;
  if (FT_Init_FreeType(&s.ft) != 0) {
    log::Error("FONT: FreeType does not start");
    return false;
  }
  std::vector<std::string> names = s.preferred;
  // Order is priority: Glyph takes the first face that has the character, so preferred names come
  // before the built-in ones.
  names.insert(names.end(), std::begin(kDebianFamilies), std::end(kDebianFamilies));
  names.push_back("sans-serif");
  std::vector<std::string> seen;
  for (const std::string& n : names) {
    // The generic name is a last resort, asked only when no named family could be opened.
    if (n == "sans-serif" && !s.faces.empty()) continue;
    std::string file;
    int index = 0;
    if (!ResolveCached(n, file, index)) continue;
    // Different names can lead to the same face; the index keeps faces of one collection file
    // apart.
    std::string key = file + "#" + std::to_string(index);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    FT_Face face = nullptr;
    if (FT_New_Face(s.ft, file.c_str(), index, &face) != 0) {
      log::Warn("FONT: cannot open {}", file);
      continue;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    s.faces.push_back({file, face});
  }
  FontCache().Save();  // once for all the names asked
  if (s.faces.empty()) {
    log::Error("FONT: no system font found; labels stay empty");
    return false;
  }
  ResetAtlas();
  std::string list;
  for (auto& f : s.faces) list += (list.empty() ? "" : ", ") + f.file.substr(f.file.rfind('/') + 1);
  log::Info("FONT: {}", list);
  return true;
}

bool FontLibrary::Available() { return Init(); }

void FontLibrary::Shutdown() {
  State& s = S();
  // Faces belong to the library, so they are released before it.
  for (auto& f : s.faces) FT_Done_Face(f.face);
  s.faces.clear();
  if (s.ft) FT_Done_FreeType(s.ft);
  s.ft = nullptr;
  s.tried = false;
  // The entries hold indices into faces, which may be ordered differently after another Init.
  s.charMap.clear();
  s.glyphs.clear();
}

// Asks the name lookup alone, without starting FreeType or opening the file. Saves on both exits
// so new answers are kept.
bool FontLibrary::CanCreateFont(const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    std::string file;
    int index = 0;
    if (ResolveCached(n, file, index)) {
      FontCache().Save();
      return true;
    }
  }
  FontCache().Save();
  return false;
}

bool FontLibrary::HasGlyph(uint32_t cp) {
  if (!Init()) return false;
  State& s = S();
  for (auto& f : s.faces)
    if (FT_Get_Char_Index(f.face, cp)) return true;
  return false;
}

const GlyphInfo& FontLibrary::Glyph(uint32_t cp, int px, bool bold) {
  State& s = S();
  if (!Init()) return s.missing;
  // Besides limiting the bitmap size, this keeps px within the bits the key reserves for it.
  px = std::clamp(px, 1, 512);
  auto cm = s.charMap.find(cp);
  if (cm == s.charMap.end()) {
    // Face -1 records that no face has the character, so the search is not repeated.
    std::pair<int, uint32_t> where{-1, 0};
    for (size_t i = 0; i < s.faces.size(); ++i)
      if (FT_UInt gi = FT_Get_Char_Index(s.faces[i].face, cp)) {
        where = {int(i), gi};
        break;
      }
    cm = s.charMap.emplace(cp, where).first;
  }
  auto [fi, gi] = cm->second;
  // Bold takes bit 0, the size starts at bit 1, the glyph index at bit 16 and the face number plus
  // one at bit 48. Glyph 36 of face 0 at 32 px, not bold, is (1 << 48) ^ (36 << 16) ^ 64.
  // Characters without a face use the code point and set the top bit instead, which keeps the two
  // kinds apart.
  uint64_t key = (uint64_t(fi + 1) << 48) ^ (uint64_t(gi) << 16) ^ (uint64_t(px) << 1) ^ (bold ? 1 : 0);
  if (fi < 0) key = (uint64_t(cp) << 16) ^ (uint64_t(px) << 1) ^ 0x8000000000000000ull;
  if (auto it = s.glyphs.find(key); it != s.glyphs.end()) return it->second;

  GlyphInfo g;
  if (fi < 0) {
    // No face has it: a hollow-looking box made of the white block, a little narrower than an em.
    g.width = std::max(1, px / 2);
    g.height = std::max(1, px * 2 / 3);
    g.bearingY = g.height;
    g.advance = px * 0.6f;
    float a = 1.0f / kAtlasSize;
    g.uv0 = {(kAtlasSize - 3) * a, (kAtlasSize - 3) * a};
    g.uv1 = {(kAtlasSize - 2) * a, (kAtlasSize - 2) * a};
    return s.glyphs.emplace(key, g).first->second;
  }
  Face& f = s.faces[fi];
  if (!SetSize(f, px) || FT_Load_Glyph(f.face, gi, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
    return s.glyphs.emplace(key, g).first->second;
  // Has to come between loading and rendering, as it changes the loaded glyph; size and advance
  // are read afterwards.
  if (bold) FT_GlyphSlot_Embolden(f.face->glyph);
  if (FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) != 0) return s.glyphs.emplace(key, g).first->second;
  FT_GlyphSlot slot = f.face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.found = true;
  g.width = int(bm.width);
  g.height = int(bm.rows);
  g.bearingX = slot->bitmap_left;
  g.bearingY = slot->bitmap_top;
  // FreeType gives advances in 1/64 pixel, so 640 means 10 pixels.
  g.advance = slot->advance.x / 64.0f;
  // Blank glyphs such as a space take no atlas room but keep their advance.
  if (g.width > 0 && g.height > 0) {
    int ox = 0, oy = 0;
    if (!Place(g.width, g.height, ox, oy)) {
      // Full: start over. Layouts notice the new generation and ask again.
      log::Info("FONT: glyph atlas full, cleared");
      // This also clears the glyph table. g is a local copy and bm belongs to the face, so both
      // stay usable, unlike references returned earlier.
      ResetAtlas();
      if (!Place(g.width, g.height, ox, oy)) return s.missing;
    }
    // The atlas is stored bottom row first (uv v grows upward); FreeType rows run top-down.
    for (int y = 0; y < g.height; ++y) {
      const unsigned char* src = bm.buffer + y * bm.pitch;
      // For a glyph of height 10 placed at row 1, source row 0 goes to atlas row 10 and source row
      // 9 to row 1.
      uint8_t* dst = &s.atlas.pixels[size_t(oy + g.height - 1 - y) * kAtlasSize + ox];
      // Mono bitmaps pack eight pixels to a byte, highest bit first: x = 10 is byte 1, mask 0x20.
      // They are widened to 0 or 255 to match the atlas format.
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        for (int x = 0; x < g.width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else
        std::memcpy(dst, src, size_t(g.width));
    }
    s.atlas.dirty = true;
    float a = 1.0f / kAtlasSize;
    g.uv0 = {ox * a, oy * a};
    g.uv1 = {(ox + g.width) * a, (oy + g.height) * a};
  }
  return s.glyphs.emplace(key, g).first->second;
}

FontMetrics FontLibrary::Metrics(int px) {
  State& s = S();
  FontMetrics m;
  if (!Init()) {
    // Rough proportions for layout without a font: 20 px gives 16, -4 and 24.
    m.ascender = px * 0.8f;
    m.descender = -px * 0.2f;
    m.lineHeight = px * 1.2f;
    return m;
  }
  // The first face sets the metrics for all text, so a line keeps its height when some glyphs come
  // from other faces.
  Face& f = s.faces[0];
  SetSize(f, std::clamp(px, 1, 512));
  m.ascender = f.face->size->metrics.ascender / 64.0f;
  m.descender = f.face->size->metrics.descender / 64.0f;
  m.lineHeight = f.face->size->metrics.height / 64.0f;
  return m;
}

UiTexture& FontLibrary::Atlas() {
  // Gives the atlas its dimensions and pixels before the first use; without a font it is returned
  // as it stands.
  Init();
  return S().atlas;
}
uint64_t FontLibrary::AtlasGeneration() { return S().generation; }
void FontLibrary::ClearAtlas() {
  if (Init()) ResetAtlas();
}
int FontLibrary::CachedGlyphCount() { return int(S().glyphs.size()); }
std::vector<std::string> FontLibrary::FaceFiles() {
  Init();
  std::vector<std::string> out;
  for (auto& f : S().faces) out.push_back(f.file);
  return out;
}

// The lead byte gives the length and the top bits, and each following byte adds six more: E2 82 AC
// starts as 2, becomes 0x82 and ends as 0x20AC. Malformed input yields U+FFFD instead of stopping
// with an error.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    uint32_t cp;
    int n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1f; n = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0f; n = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; n = 4; }
    else { out.push_back(0xFFFD); ++i; continue; }
    // A sequence cut off by the end of the text becomes a single U+FFFD and ends the loop, so no
    // byte past the end is read.
    if (i + n > s.size()) { out.push_back(0xFFFD); break; }
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      unsigned char cc = s[i + k];
      if ((cc >> 6) != 2) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3f);
    }
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded by itself: C3
    // 41 gives U+FFFD and then "A".
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += n;
  }
  return out;
}

// The reverse of DecodeUtf8: the size of the code point picks one to four bytes, so U+20AC takes
// the three-byte branch and gives E2 82 AC.
std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) {
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3f)); }
    else if (cp < 0x10000) { out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3f)); out += char(0x80 | (cp & 0x3f)); }
    else { out += char(0xF0 | (cp >> 18)); out += char(0x80 | ((cp >> 12) & 0x3f)); out += char(0x80 | ((cp >> 6) & 0x3f)); out += char(0x80 | (cp & 0x3f)); }
  }
  return out;
}

}  // namespace engine
