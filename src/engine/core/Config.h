#pragma once
// Built-in keys and addresses (the bundle key, signing keys, server addresses) are settings:
// the design's value is the default, assets/config/*.json may override it, and the environment
// variable PAIRFALL_CFG_<KEY> (upper-case) overrides both. Values are never logged.
#include <string>

namespace engine {

class Config {
 public:
  static std::string GetString(const std::string& key, const std::string& def);
  static int GetInt(const std::string& key, int def);
  static void Set(const std::string& key, const std::string& value);  // tests
  static void Reload();  // re-reads assets/config (after Resources::SetRoot)
};

}  // namespace engine
