#pragma once
// The framework asset "GameData/VERodoData" (assets/GameData/VERodoData.json): plugin
// settings, the tone and music clip lists (resource paths; a clip's name is its last path
// segment) and the named sprite collections.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "frame/PluginManagerConfig.h"
#include "frame/SpriteCollectionConfig.h"

namespace VERodo {

class VERodoData {
 public:
  // Loads the asset on first use. A missing or unreadable asset is logged with its path and
  // replaced by an empty default, so the boot and audio go on.
  static VERodoData* Instance();
  static void ResetForTests();
  void Init();

  std::vector<std::string> toneAudioClipList;
  std::vector<std::string> musicAudioClipList;
  PluginManagerConfig pluginManagerConfig;
  SpriteCollectionConfig spriteCollectionConfig;
  bool isDefault = false;  // true when the asset could not be read

  static VERodoData FromJson(const nlohmann::json& j);
  static constexpr const char* kPath = "GameData/VERodoData";
};

}  // namespace VERodo
