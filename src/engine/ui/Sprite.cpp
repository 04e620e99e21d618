/*
 * Keeps one process-wide table of sprites, filled on demand by path. Get reads only the PNG's size
 * and its border from the manifest; LoadPixels decodes the image later. The table owns every
 * sprite it hands out, so a returned pointer lasts until Clear, or until AddFromMemory replaces
 * the same key. Nothing here locks, so calls must not overlap between threads.
 */
#include "engine/ui/Sprite.h"

#include <stb/stb_image.h>

#include <map>
#include <set>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
struct State {
  // std::less<> lets a string_view be looked up without building a string, and unique_ptr keeps a
  // sprite's address fixed as the map grows.
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
  std::set<std::string, std::less<>> missing;
  std::shared_ptr<const nlohmann::json> manifest;
  bool manifestRead = false;
};
State& S() {
  static State s;
  return s;
}

// Manifest keys carry no folder, so "Sprite/panel" looks up "panel". The result points into the
// loaded manifest and dies with it in Clear.
const nlohmann::json* ManifestEntry(std::string_view path) {
  State& s = S();
  if (!s.manifestRead) {
    // Set before loading, so an absent manifest is not searched for again until Clear.
    s.manifestRead = true;
    if (Resources::Resolve("Sprite/sprites", {".json"})) s.manifest = Resources::LoadJson("Sprite/sprites");
  }
  if (!s.manifest || !s.manifest->is_object()) return nullptr;
  std::string key(path);
  if (key.rfind("Sprite/", 0) == 0) key = key.substr(7);
  auto it = s.manifest->find(key);
  return it == s.manifest->end() ? nullptr : &*it;
}
}  // namespace

Sprite* SpriteCache::Get(std::string_view path) {
  State& s = S();
  if (path.empty()) return nullptr;
  if (auto it = s.sprites.find(path); it != s.sprites.end()) return it->second.get();
  if (s.missing.count(path)) return nullptr;
  auto file = Resources::Resolve(path, {".png"});
  // Templates may name a sprite without its folder ("panel" for "Sprite/panel").
  if (!file && path.rfind("Sprite/", 0) != 0) file = Resources::Resolve("Sprite/" + std::string(path), {".png"});
  int w = 0, h = 0, n = 0;
  if (!file || !stbi_info(file->c_str(), &w, &h, &n)) {
    log::Error("SPRITE: no sprite {}", path);
    s.missing.emplace(path);
    return nullptr;
  }
  auto sp = std::make_unique<Sprite>();
  sp->path = std::string(path);
  sp->width = w;
  sp->height = h;
  sp->texture.sourcePath = sp->path;
  if (const nlohmann::json* e = ManifestEntry(path)) {
    std::vector<float> b;
    if (JsonReader(*e, "SPRITE: Sprite/sprites.json: " + std::string(path)).Read("border", b) && b.size() == 4)
      sp->border = {b[0], b[1], b[2], b[3]};
  }
  Sprite* raw = sp.get();
  s.sprites.emplace(std::string(path), std::move(sp));
  return raw;
}

bool SpriteCache::Exists(std::string_view path) { return Resources::Resolve(path, {".png"}).has_value(); }

bool SpriteCache::LoadPixels(Sprite& sp) {
  // The flag records an attempt, not a success: after a failed decode, later calls return false
  // here without touching the file or logging again.
  if (sp.pixelsLoaded) return !sp.texture.pixels.empty();
  sp.pixelsLoaded = true;
  auto file = Resources::Resolve(sp.path, {".png"});
  if (!file && sp.path.rfind("Sprite/", 0) != 0) file = Resources::Resolve("Sprite/" + sp.path, {".png"});
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);  // uv (0, 0) is the bottom-left
  // The 4 forces RGBA whatever the file holds, which the size computed below relies on.
  unsigned char* px = file ? stbi_load(file->c_str(), &w, &h, &n, 4) : nullptr;
  if (!px) {
    log::Error("SPRITE: cannot decode {}", sp.path);
    return false;
  }
  sp.texture.width = w;
  sp.texture.height = h;
  // Widening to size_t first keeps the byte count from overflowing int on large images.
  sp.texture.pixels.assign(px, px + size_t(w) * h * 4);
  sp.texture.dirty = true;
  stbi_image_free(px);
  return true;
}

Sprite* SpriteCache::AddFromMemory(const std::string& key, int width, int height, std::vector<unsigned char> rgba) {
  auto sp = std::make_unique<Sprite>();
  sp->path = key;
  sp->width = width;
  sp->height = height;
  sp->texture.width = width;
  sp->texture.height = height;
  sp->texture.pixels = std::move(rgba);
  sp->texture.dirty = true;
  sp->pixelsLoaded = true;
  Sprite* raw = sp.get();
  S().missing.erase(key);
  S().sprites[key] = std::move(sp);
  return raw;
}

void SpriteCache::Clear() {
  S().sprites.clear();
  S().missing.clear();
  S().manifest.reset();
  S().manifestRead = false;
}

}  // namespace engine
