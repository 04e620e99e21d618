/*
 * Looks up a setting in a fixed order: a value given to Set, an environment variable, the JSON
 * files, then the caller's default. The files are read on the first lookup that gets that far and
 * kept until Reload, which also drops the Set values.
 */
#include "engine/core/Config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {
std::map<std::string, std::string> g_values;
std::map<std::string, std::string> g_overrides;
bool g_loaded = false;

void Load() {
  // Set first, so a missing directory is not looked for again on each lookup.
  g_loaded = true;
  g_values.clear();
  std::error_code ec;
  auto dir = Resources::Root() / "config";
  if (!std::filesystem::is_directory(dir, ec)) return;
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting makes the later name win, so b.json overrides a.json.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    auto text = Storage::Read(f);
    // With exceptions off, bad JSON gives a discarded value, which fails the object check just as
    // the null for an unreadable file does.
    auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
      log::Error("CONFIG: {} is not a JSON object; ignored", f.string());
      continue;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it->is_string()) g_values[it.key()] = it->get<std::string>();
      else if (it->is_number_integer()) g_values[it.key()] = std::to_string(it->get<long long>());
    }
  }
}
}  // namespace

std::string Config::GetString(const std::string& key, const std::string& def) {
  if (auto it = g_overrides.find(key); it != g_overrides.end()) return it->second;
  std::string env = "PAIRFALL_CFG_";
  // The key net.timeout is looked up as PAIRFALL_CFG_NET_TIMEOUT.
  for (char c : key) env += static_cast<char>(std::isalnum(static_cast<unsigned char>(c)) ? std::toupper(c) : '_');
  if (const char* v = std::getenv(env.c_str())) return v;
  if (!g_loaded) Load();
  if (auto it = g_values.find(key); it != g_values.end()) return it->second;
  return def;
}

int Config::GetInt(const std::string& key, int def) {
  std::string s = GetString(key, "");
  int v = def;
  // Text that does not start with a number, or one too big for int, gives def.
  if (s.empty() || std::from_chars(s.data(), s.data() + s.size(), v).ec != std::errc()) return def;
  return v;
}

void Config::Set(const std::string& key, const std::string& value) { g_overrides[key] = value; }
void Config::Reload() {
  g_overrides.clear();
  Load();
}

}  // namespace engine
