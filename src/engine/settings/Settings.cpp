#include "engine/settings/Settings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {
nlohmann::json g_values = nlohmann::json::object();
std::filesystem::path g_file;
bool g_dirty = false;
bool g_held = false;  // the file could not be read: changes stay in memory

void Touch() { g_dirty = true; }
}  // namespace

void Settings::Open(const std::filesystem::path& file) {
  using State = Storage::ReadState;
  g_file = file;
  g_values = nlohmann::json::object();
  g_dirty = false;
  g_held = false;
  auto text = Storage::Load(file);
  // Never written over unless read (or kept as a copy first): the player's switches survive a
  // file this run could not read.
  auto leave = [&](const std::string& why) {
    Storage::Hold(file);
    g_held = true;
    log::Error("SETTINGS: {} {}; playing on with defaults in memory, the file is left as it is", file.string(), why);
  };
  switch (text.state) {
    case State::Missing:
      return;  // first start
    case State::Unreadable:
    case State::NotRegular:
      return leave("cannot be read (" + text.why + ")");
    case State::TooLarge:
      log::Error("SETTINGS: damaged settings file {}: it {}; using defaults", file.string(), text.why);
      if (!Storage::KeepBadCopy(file)) leave("could not be copied aside");
      return;
    case State::Ok:
      break;
  }
  auto parsed = nlohmann::json::parse(text.bytes, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    // Report the first error with its path; keep the damaged file for recovery.
    std::string why = "not a JSON object";
    try {
      auto strict = nlohmann::json::parse(text.bytes);
      (void)strict;
    } catch (const nlohmann::json::exception& e) {  // a parse error, or a number out of range (1e999)
      why = e.what();
    }
    log::Error("SETTINGS: damaged settings file {}: {}; using defaults", file.string(), why);
    if (!Storage::KeepBadCopy(file, &text.bytes)) leave("could not be copied aside");
    return;
  }
  for (auto it = parsed.begin(); it != parsed.end(); ++it) {
    const auto& v = it.value();
    if (v.is_number() || v.is_string()) g_values[it.key()] = v;
    else log::Warn("SETTINGS: key {} in {} has an unusable value; dropped", it.key(), file.string());
  }
}

void Settings::Close() {
  Save();
  g_file.clear();
  g_values = nlohmann::json::object();
  g_dirty = false;
  g_held = false;
}

// A stored number outside what the caller's type holds (a damaged or edited file) reads as the
// default, never as a wrapped or undefined value.
int Settings::GetInt(const std::string& key, int def) {
  auto it = g_values.find(key);
  if (it == g_values.end()) return def;
  if (it->is_number_unsigned()) {
    auto v = it->get<uint64_t>();
    return v <= uint64_t(std::numeric_limits<int>::max()) ? static_cast<int>(v) : def;
  }
  if (it->is_number_integer()) {
    auto v = it->get<int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v) : def;
  }
  if (it->is_number()) {
    double d = it->get<double>();
    return d > double(std::numeric_limits<int>::min()) - 1 && d < double(std::numeric_limits<int>::max()) + 1
               ? static_cast<int>(d)
               : def;
  }
  return def;
}

float Settings::GetFloat(const std::string& key, float def) {
  auto it = g_values.find(key);
  if (it == g_values.end() || !it->is_number()) return def;
  double d = it->get<double>();
  return std::isfinite(d) && std::abs(d) <= double(std::numeric_limits<float>::max()) ? static_cast<float>(d) : def;
}

std::string Settings::GetString(const std::string& key, const std::string& def) {
  auto it = g_values.find(key);
  if (it == g_values.end() || !it->is_string()) return def;
  return it->get<std::string>();
}

void Settings::SetInt(const std::string& key, int v) {
  g_values[key] = v;
  Touch();
}
void Settings::SetFloat(const std::string& key, float v) {
  g_values[key] = v;
  Touch();
}
void Settings::SetString(const std::string& key, const std::string& v) {
  g_values[key] = v;
  Touch();
}
bool Settings::HasKey(const std::string& key) { return g_values.contains(key); }
void Settings::DeleteKey(const std::string& key) {
  if (g_values.erase(key)) Touch();
}
void Settings::DeleteAll() {
  g_values = nlohmann::json::object();
  Touch();
}

bool Settings::Save() {
  if (!g_dirty) return true;
  if (g_file.empty()) return true;  // in-memory store
  if (g_held) return false;
  // Queued for the storage writer; on disk within its delay, at exit or at a pause.
  if (!Storage::Write(g_file, g_values.dump(2))) return false;
  g_dirty = false;
  return true;
}

bool Settings::IsDirty() { return g_dirty; }
const std::filesystem::path& Settings::FilePath() { return g_file; }

std::string Settings::Text() { return g_values.dump(); }

}  // namespace engine
