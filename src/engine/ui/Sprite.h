#pragma once
// Sprites by resource path ("Sprite/Coins" -> assets/Sprite/Coins.png). The 9-slice borders of
// generated sprites come from the manifest "Sprite/sprites" (name -> {"border": [l, b, r, t]}).
// Headless, only the size is read; pixels are loaded when a GL renderer asks for them.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiMesh.h"

namespace engine {

struct Sprite {
  std::string path;
  int width = 0, height = 0;
  glm::vec4 border{0.0f};  // left, bottom, right, top in pixels
  UiTexture texture;
  bool pixelsLoaded = false;
  bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

class SpriteCache {
 public:
  // nullptr (logged once per path) when the sprite does not exist.
  static Sprite* Get(std::string_view path);
  static bool Exists(std::string_view path);
  // Loads the pixels (window backend); false when the file cannot be decoded.
  static bool LoadPixels(Sprite& s);
  static void Clear();
  // A sprite made at run time (a downloaded image): RGBA pixels, rows bottom-up, covering the
  // whole texture; registered (or replaced) under key so an Image can name it.
  static Sprite* AddFromMemory(const std::string& key, int width, int height, std::vector<unsigned char> rgba);
};

}  // namespace engine
