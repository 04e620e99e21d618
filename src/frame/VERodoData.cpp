/*
 * Loads the framework's configuration asset once and shares it through a single cached object.
 * Instance parses on first use, and the boot stage then calls Init to build the sprite index,
 * which parsing leaves empty.
 */
#include "frame/VERodoData.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "frame/BootStages.h"

namespace VERodo {

namespace {
std::unique_ptr<VERodoData> g_cached;

// A missing or non-array key gives an empty list, and other elements are dropped: ["a", 3, "b"]
// gives "a" and "b".
std::vector<std::string> Strings(const nlohmann::json& j, const char* key) {
  std::vector<std::string> out;
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return out;
  for (auto& e : *it)
    if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}
}  // namespace

VERodoData VERodoData::FromJson(const nlohmann::json& j) {
  VERodoData d;
  d.toneAudioClipList = Strings(j, "toneAudioClipList");
  d.musicAudioClipList = Strings(j, "musicAudioClipList");
  if (auto it = j.find("pluginManagerConfig"); it != j.end() && it->is_object())
    d.pluginManagerConfig = PluginManagerConfig::FromJson(*it);
  if (auto it = j.find("spriteCollectionConfig"); it != j.end() && it->is_object())
    d.spriteCollectionConfig = SpriteCollectionConfig::FromJson(*it);
  return d;
}

VERodoData* VERodoData::Instance() {
  if (g_cached) return g_cached.get();
  auto j = engine::Resources::LoadJson(kPath);
  // The object check must precede value(), which throws on other JSON types.
  if (!j || !j->is_object() || j->value("type", "") != "VERodoData") {
    engine::log::Error("VERODODATA: assets/{}.json is missing or not a VERodoData asset; using an empty default",
                       kPath);
    g_cached = std::make_unique<VERodoData>();
    // The default is cached like a real asset, so the load isn't retried; this flag tells the two
    // apart.
    g_cached->isDefault = true;
    return g_cached.get();
  }
  g_cached = std::make_unique<VERodoData>(FromJson(*j));
  return g_cached.get();
}

void VERodoData::ResetForTests() { g_cached.reset(); }

void VERodoData::Init() {
  // Calling Init on another instance makes a copy of it the shared one, which invalidates pointers
  // from earlier Instance() calls.
  if (g_cached.get() != this) g_cached = std::make_unique<VERodoData>(*this);
  g_cached->spriteCollectionConfig.Init();
}

}  // namespace VERodo

PAIRFALL_BOOT_STAGE(BootStage::VERodoData, "VERodoData::Init", [](engine::GameObject*) {
  VERodo::VERodoData::Instance()->Init();
  // The work is already done, so there is no routine to wait for.
  return engine::RoutineHandle();
});
