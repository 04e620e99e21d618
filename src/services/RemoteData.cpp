/*
 * Keeps eight integer settings that come from the settings store first and from the remote service
 * later. The constructor loads the stored values, so they can be used before the fetch has
 * finished, then registers a listener and starts the fetch. When the listener reports a remote
 * result, OnFetchCompleted replaces the values and saves them for the next start. Results from
 * defaults or from the cache change nothing.
 */
#include "services/RemoteData.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/settings/Settings.h"

namespace {
std::unique_ptr<RemoteData>& Slot() {
  static std::unique_ptr<RemoteData> p;
  return p;
}

// A remote value that is not an integer keeps the default, with a log line.
int RemoteInt(const char* key, int def) {
  // An absent key gives the default silently. An integer outside the int range, such as
  // 3000000000, is treated like a wrong type: it is logged and the default is used.
  const nlohmann::json* v = engine::RemoteSettings::Find(key);
  if (!v) return def;
  if (v->is_number_integer()) {
    long long x = v->get<long long>();
    if (x >= INT32_MIN && x <= INT32_MAX) return static_cast<int>(x);
  }
  engine::log::Warn("REMOTE: setting \"{}\" is not an integer ({}); keeping {}", key, v->dump(), def);
  return def;
}
}  // namespace

RemoteData& RemoteData::Instance() {
  if (!Slot()) Slot().reset(new RemoteData());
  return *Slot();
}

RemoteData::RemoteData() {
  using engine::Settings;
  // These key names must match the ones in Save, or a fetched value would be lost at the next
  // start.
  banner = Settings::GetInt("remote_data_banner", 0);
  start = Settings::GetInt("remote_data_start", 0);
  middle = Settings::GetInt("remote_data_middle", 100);
  end = Settings::GetInt("remote_data_end", 100);
  androidDollarUI = Settings::GetInt("android_dollar_ui", 0);
  iosDollarUI = Settings::GetInt("ios_dollar_ui", 0);
  ads_count = Settings::GetInt("ads_count", 60);
  ads_interval = Settings::GetInt("ads_interval", 60);
  // The callback captures nothing and goes through Slot(), so a fetch that completes after the
  // instance is dropped does nothing.
  listenerId_ = engine::RemoteSettings::AddFetchCompleted([](engine::ConfigOrigin o) {
    if (Slot()) Slot()->OnFetchCompleted(static_cast<int>(o));
  });
  engine::RemoteSettings::FetchConfigs();
}

void RemoteData::Save() const {
  using engine::Settings;
  Settings::SetInt("remote_data_banner", banner);
  Settings::SetInt("remote_data_start", start);
  Settings::SetInt("remote_data_middle", middle);
  Settings::SetInt("remote_data_end", end);
  Settings::SetInt("android_dollar_ui", androidDollarUI);
  Settings::SetInt("ios_dollar_ui", iosDollarUI);
  Settings::SetInt("ads_count", ads_count);
  Settings::SetInt("ads_interval", ads_interval);
}

void RemoteData::OnFetchCompleted(int origin) {
  switch (static_cast<engine::ConfigOrigin>(origin)) {
    case engine::ConfigOrigin::Default:
      engine::log::Info("-----------No settings loaded this session; using default values.");
      return;
    case engine::ConfigOrigin::Cached:
      engine::log::Info("-----------No settings loaded this session; using cached values from a previous session.");
      return;
    case engine::ConfigOrigin::Remote:
      engine::log::Info("-----------New settings loaded this session; update values accordingly.");
      // The second argument is a fixed default, not the present value: if ads_count was 30 and the
      // fetch has no such key, it becomes 60. Some remote names differ from the stored ones, such
      // as "banner" and "remote_data_banner".
      banner = RemoteInt("banner", 0);
      start = RemoteInt("start", 100);
      middle = RemoteInt("android_middle", 100);
      end = RemoteInt("end", 100);
      androidDollarUI = RemoteInt("android_dollar_ui", 0);
      iosDollarUI = RemoteInt("ios_dollar_ui", 0);
      ads_count = RemoteInt("ads_count", 60);
      ads_interval = RemoteInt("ads_interval", 60);
      Save();
      return;
  }
}

void RemoteData::ResetForTests() {
  // Without this the old listener would stay registered and act on the next instance too, handling
  // each fetch twice.
  if (Slot()) engine::RemoteSettings::RemoveFetchCompleted(Slot()->listenerId_);
  Slot().reset();
}
