#pragma once
// Resources addressed by path relative to assets/ ("View/SettingView", "GameData/VERodoData").
// Absolute paths and ".." segments are refused: some paths are built from the locale and from
// server-refreshed tables. A failed load logs one line and returns an empty value. Only
// regular files under kMaxFileBytes are loaded: anything else is refused with a log line.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Resources {
 public:
  // Asset files of this size or more are refused before they are read.
  static constexpr uintmax_t kMaxFileBytes = 50'000'000;

  static void SetRoot(const std::filesystem::path& assetsDir);
  static const std::filesystem::path& Root();

  // The file for a resource path, trying the path as given and then each extension.
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      const std::vector<std::string>& extensions);
  static bool IsSafePath(std::string_view path);

  static std::optional<std::string> LoadText(std::string_view path);  // as is, .txt, .json, .bytes
  // Parsed and cached; damaged JSON is logged with its path and the first error.
  static std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);
  // A template is a JSON node tree (see TemplateBuilder). nullptr when missing.
  static std::shared_ptr<const nlohmann::json> LoadTemplate(std::string_view path);
  static bool TemplateExists(std::string_view path);
  // Builds the template under parent (or at the top of the active scene). nullptr when the
  // template is missing or damaged; the reason is logged with the "TEMPLATE:" prefix.
  static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);

  static void ClearCache();
};

}  // namespace engine
