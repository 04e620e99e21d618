#pragma once
// Images downloaded by URL and cached as sprites for the whole run (nothing is evicted).
// A sprite is set on its target only if the target still exists when the download ends.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

class NetSpriteManager {
 public:
  using SpriteCallback = std::function<void(engine::Sprite*)>;
  static NetSpriteManager& Instance();

  // URL -> the sprite key under which SpriteCache holds the downloaded sprite.
  std::map<std::string, std::string> netSpriteDictionary;

  void AddSpriteToImage(const std::string& url, engine::Image* image);
  // Any renderer with a sprite key field (`sprite`), checked through its own handle.
  template <class R>
  void AddSpriteToSpriteRenderer(const std::string& url, R* renderer) {
    if (!renderer) return;
    if (auto key = CachedKey(url)) {
      renderer->sprite = *key;
      return;
    }
    engine::Handle<R> target(renderer);
    LoadSprite(url, [target](engine::Sprite* sp) {
      if (R* r = target.Get(); r && target.IsAlive() && sp) r->sprite = sp->path;
    });
  }
  void GetOnlineSprite(const std::string& url, SpriteCallback finishCallback);
  // The download routine, run on the framework root object: an error is logged and calls
  // nothing; a body that is not an image is an error too.
  void LoadSprite(const std::string& url, SpriteCallback callback);

  static std::string KeyFor(const std::string& url) { return "net:" + url; }
  static void ResetForTests();

 private:
  std::optional<std::string> CachedKey(const std::string& url) const;
};
