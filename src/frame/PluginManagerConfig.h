#pragma once
// Settings of the advertising/analytics facade, part of the framework asset
// "GameData/VERodoData" (field pluginManagerConfig). All strings; the ads use the Android ids.
// The SDK key is not stored here in clear when the asset leaves it empty: PluginManager falls
// back to the "ads_sdk_key" setting (assets/config/services.json) so no key is built in.
#include <nlohmann/json.hpp>

#include <string>

class PluginManagerConfig {
 public:
  std::string iosAppId;
  std::string adsSdkKey;
  std::string iosBannerId;
  std::string iosInterstitialId1;
  std::string iosInterstitialId2;
  std::string iosRewardedId1;
  std::string iosRewardedId2;
  std::string androidBannerId;
  std::string androidInterstitialId1;
  std::string androidInterstitialId2;
  std::string androidRewardedId1;
  std::string androidRewardedId2;
  std::string developerEmail;
  std::string facebookMainPage;
  std::string androidLeaderBoardKey;
  std::string iosLeaderBoardKey;
  std::string termAddress;
  std::string policyAddress;

  PluginManagerConfig() = default;

  // Reads the fields by name; a missing or non-string field stays empty. Never throws.
  static PluginManagerConfig FromJson(const nlohmann::json& j) {
    PluginManagerConfig c;
    if (!j.is_object()) return c;
    auto str = [&](const char* name, std::string& out) {
      auto it = j.find(name);
      if (it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    str("iosAppId", c.iosAppId);
    str("adsSdkKey", c.adsSdkKey);
    str("iosBannerId", c.iosBannerId);
    str("iosInterstitialId1", c.iosInterstitialId1);
    str("iosInterstitialId2", c.iosInterstitialId2);
    str("iosRewardedId1", c.iosRewardedId1);
    str("iosRewardedId2", c.iosRewardedId2);
    str("androidBannerId", c.androidBannerId);
    str("androidInterstitialId1", c.androidInterstitialId1);
    str("androidInterstitialId2", c.androidInterstitialId2);
    str("androidRewardedId1", c.androidRewardedId1);
    str("androidRewardedId2", c.androidRewardedId2);
    str("developerEmail", c.developerEmail);
    str("facebookMainPage", c.facebookMainPage);
    str("androidLeaderBoardKey", c.androidLeaderBoardKey);
    str("iosLeaderBoardKey", c.iosLeaderBoardKey);
    str("termAddress", c.termAddress);
    str("policyAddress", c.policyAddress);
    return c;
  }
};
