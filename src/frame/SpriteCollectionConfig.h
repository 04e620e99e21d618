#pragma once
// Named lists of sprites, part of the editor-configured framework asset. A sprite is addressed by
// its resource path ("Sprite/Country/3"); its name is the text after the last "/".
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace VERodo {

struct SpriteCollection {
  std::string listName;
  std::vector<std::string> spriteList;                // sprite resource paths, editor-set
  std::map<std::string, std::string> spriteDictionary;  // sprite name -> path, built by Init

  // Builds spriteDictionary; a second sprite with a name already taken is logged and skipped.
  void Init();
};

class SpriteCollectionConfig {
 public:
  std::vector<SpriteCollection> uiSpriteCollectionList;
  std::map<std::string, SpriteCollection*> uiSpriteCollectionDictionary;

  SpriteCollectionConfig() = default;
  SpriteCollectionConfig(const SpriteCollectionConfig& o);
  SpriteCollectionConfig& operator=(const SpriteCollectionConfig& o);

  // {"uiSpriteCollectionList": [{"listName": "...", "spriteList": ["Sprite/..", ...]}, ...]}
  // Entries that are not of that shape are logged and skipped.
  static SpriteCollectionConfig FromJson(const nlohmann::json& j);
  void Load(const nlohmann::json& j) { *this = FromJson(j); }

  void Init();
  // Null (with a log line) for an unknown name.
  const std::map<std::string, std::string>* GetSpriteDictionary(const std::string& name) const;
  const std::vector<std::string>* GetSpriteList(const std::string& name) const;
};

}  // namespace VERodo
