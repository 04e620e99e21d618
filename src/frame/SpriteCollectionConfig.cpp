/*
 * Parses named sprite lists from JSON and indexes them by name for lookup. FromJson and Load fill
 * only the lists; Init must follow before the getters can find anything. The index holds pointers
 * into uiSpriteCollectionList, so adding or removing collections calls for another Init.
 */
#include "frame/SpriteCollectionConfig.h"

#include "engine/core/Log.h"

namespace VERodo {

namespace {
// "Sprite/Country/3" gives "3"; a path without a slash is its own name.
std::string SpriteName(const std::string& path) {
  auto pos = path.rfind('/');
  return pos == std::string::npos ? path : path.substr(pos + 1);
}
}  // namespace

void SpriteCollection::Init() {
  spriteDictionary.clear();
  for (const std::string& path : spriteList) {
    std::string name = SpriteName(path);
    // emplace keeps the entry already there, so the first path with a name wins.
    if (!spriteDictionary.emplace(name, path).second)
      engine::log::Error("SPRITES: collection {} holds two sprites named {}", listName, name);
  }
}

SpriteCollectionConfig::SpriteCollectionConfig(const SpriteCollectionConfig& o)
    : uiSpriteCollectionList(o.uiSpriteCollectionList) {
  // The index points into our own list; rebuild rather than copy dangling pointers.
  if (!o.uiSpriteCollectionDictionary.empty()) Init();
}

SpriteCollectionConfig& SpriteCollectionConfig::operator=(const SpriteCollectionConfig& o) {
  // Without this check, self-assignment would clear the index and then, finding it empty, not
  // rebuild it.
  if (this == &o) return *this;
  uiSpriteCollectionList = o.uiSpriteCollectionList;
  uiSpriteCollectionDictionary.clear();
  if (!o.uiSpriteCollectionDictionary.empty()) Init();
  return *this;
}

SpriteCollectionConfig SpriteCollectionConfig::FromJson(const nlohmann::json& j) {
  SpriteCollectionConfig c;
  if (!j.is_object()) {
    engine::log::Error("SPRITES: sprite collection config is not an object");
    return c;
  }
  auto it = j.find("uiSpriteCollectionList");
  // A missing list is accepted silently as an empty config; only a wrong type is logged.
  if (it == j.end()) return c;
  if (!it->is_array()) {
    engine::log::Error("SPRITES: uiSpriteCollectionList is not a list");
    return c;
  }
  for (const auto& e : *it) {
    if (!e.is_object() || !e.contains("listName") || !e["listName"].is_string()) {
      engine::log::Error("SPRITES: a sprite collection without a listName is skipped");
      continue;
    }
    SpriteCollection sc;
    sc.listName = e["listName"].get<std::string>();
    // A collection without a spriteList is still kept, with no sprites.
    if (auto s = e.find("spriteList"); s != e.end() && s->is_array())
      for (const auto& p : *s) {
        if (p.is_string()) sc.spriteList.push_back(p.get<std::string>());
        else engine::log::Error("SPRITES: collection {} has a sprite that is not a path", sc.listName);
      }
    c.uiSpriteCollectionList.push_back(std::move(sc));
  }
  return c;
}

void SpriteCollectionConfig::Init() {
  uiSpriteCollectionDictionary.clear();
  for (SpriteCollection& sc : uiSpriteCollectionList) {
    sc.Init();
    // The address stays valid only while the vector keeps its elements in place. A second
    // collection with the same name stays in the list but can't be reached by name.
    if (!uiSpriteCollectionDictionary.emplace(sc.listName, &sc).second)
      engine::log::Error("SPRITES: two sprite collections named {}", sc.listName);
  }
}

// The result belongs to this config: don't keep it across an assignment or a change to the list.
const std::map<std::string, std::string>* SpriteCollectionConfig::GetSpriteDictionary(const std::string& name) const {
  auto it = uiSpriteCollectionDictionary.find(name);
  if (it == uiSpriteCollectionDictionary.end()) {
    engine::log::Error("不包含指定名字的ui sprite 字典：{}", name);
    return nullptr;
  }
  return &it->second->spriteDictionary;
}

const std::vector<std::string>* SpriteCollectionConfig::GetSpriteList(const std::string& name) const {
  auto it = uiSpriteCollectionDictionary.find(name);
  if (it == uiSpriteCollectionDictionary.end()) {
    engine::log::Error("不包含指定名字的ui sprite 字典：{}", name);
    return nullptr;
  }
  return &it->second->spriteList;
}

}  // namespace VERodo
