#pragma once
// Stand-in for the remote-settings service: one JSON object of values fetched over HTTP from
// the address in the setting "remote_settings_url". The fetch reports where the values came
// from: Remote (fetched now), Cached (the copy kept from an earlier fetch, in
// "remote_settings.json" in the storage folder) or Default (nothing fetched, ever).
// Offline, or when the fetch fails, it reports Cached or Default on a later frame.
#include <nlohmann/json.hpp>

#include <functional>

namespace engine {

enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

class RemoteSettings {
 public:
  static int AddFetchCompleted(std::function<void(ConfigOrigin)> cb);
  static void RemoveFetchCompleted(int id);
  // Starts a fetch (no user or app attributes); answers on a later frame.
  static void FetchConfigs();
  static bool IsFetching();
  // The value under key of the values in effect (remote or cached), or null.
  static const nlohmann::json* Find(const std::string& key);
  static ConfigOrigin LastOrigin();
  static void Reset();  // tests
};

}  // namespace engine
