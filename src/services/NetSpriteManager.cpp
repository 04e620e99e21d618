/*
 * Downloads images, decodes them to RGBA sprites and remembers which sprite key belongs to which
 * URL. The public entry points look in the dictionary first and call LoadSprite on a miss, which
 * runs LoadRoutine on the root component. The routine puts the sprite in SpriteCache, records the
 * key and then runs the callback.
 */
#include "services/NetSpriteManager.h"

#include <stb/stb_image.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "services/ServiceLinks.h"

namespace {
// A function-local static is built on first use, so it does not depend on the initialization order
// of other globals.
std::unique_ptr<NetSpriteManager>& Slot() {
  static std::unique_ptr<NetSpriteManager> p;
  return p;
}

engine::Routine LoadRoutine(std::string url, NetSpriteManager::SpriteCallback callback) {
  engine::net::HttpRequest req;
  req.url = url;
  req.timeoutSeconds = 30;
  auto call = engine::net::HttpCall::Start(std::move(req));
  engine::net::HttpCall::Guard guard{call};
  auto wait = engine::Until([call] { return call->done; });
  co_await wait;
  const engine::net::HttpResponse& r = call->response;
  if (!r.ok) {
    engine::log::Error("NETSPRITE: download of {} failed: {}", engine::net::LoggableUrl(url),
                       r.networkError ? r.error : "HTTP " + std::to_string(r.status));
    co_return;
  }
  int w = 0, h = 0, n = 0;
  // stb_image keeps this flag as library state, so it is set again ahead of the decode.
  stbi_set_flip_vertically_on_load(1);  // rows bottom-up, as every sprite
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(r.body.data()),
                                            static_cast<int>(r.body.size()), &w, &h, &n, 4);
  if (!px || w <= 0 || h <= 0) {
    if (px) stbi_image_free(px);
    engine::log::Error("NETSPRITE: {} is not an image", engine::net::LoggableUrl(url));
    co_return;
  }
  // The final 4 passed to the decoder forces four channels whatever the source has, so a 2 by 3
  // image gives 24 bytes. Casting w first makes the whole product size_t.
  std::vector<unsigned char> rgba(px, px + size_t(w) * h * 4);
  stbi_image_free(px);
  std::string key = NetSpriteManager::KeyFor(url);
  engine::Sprite* sp = engine::SpriteCache::AddFromMemory(key, w, h, std::move(rgba));
  // Recorded after the sprite is in the cache, so a key found here refers to a sprite that was
  // already added.
  NetSpriteManager::Instance().netSpriteDictionary[url] = key;  // stores or replaces
  if (callback) callback(sp);
}
}  // namespace

NetSpriteManager& NetSpriteManager::Instance() {
  if (!Slot()) Slot() = std::make_unique<NetSpriteManager>();
  return *Slot();
}

std::optional<std::string> NetSpriteManager::CachedKey(const std::string& url) const {
  auto it = netSpriteDictionary.find(url);
  if (it == netSpriteDictionary.end()) return std::nullopt;
  return it->second;
}

void NetSpriteManager::AddSpriteToImage(const std::string& url, engine::Image* image) {
  if (!image) return;
  if (auto key = CachedKey(url)) {
    image->sprite = *key;
    return;
  }
  // The image may be destroyed during the download, so the callback holds a handle and tests it
  // before writing.
  engine::Handle<engine::Image> target(image);
  LoadSprite(url, [target](engine::Sprite* sp) {
    if (engine::Image* img = target.Get(); img && target.IsAlive() && sp) img->sprite = sp->path;
  });
}

void NetSpriteManager::GetOnlineSprite(const std::string& url, SpriteCallback finishCallback) {
  if (auto key = CachedKey(url)) {
    // On a hit the callback runs before this method returns; after a download it runs later, from
    // the routine.
    if (finishCallback) finishCallback(engine::SpriteCache::Get(*key));
    return;
  }
  LoadSprite(url, std::move(finishCallback));
}

// Does not consult the dictionary, so calling it directly downloads again. Without a root the
// callback is never called.
void NetSpriteManager::LoadSprite(const std::string& url, SpriteCallback callback) {
  engine::Component* root = ServiceLinks::Root();
  if (!root) return;
  root->StartRoutine(LoadRoutine(url, std::move(callback)));
}

void NetSpriteManager::ResetForTests() { Slot().reset(); }
