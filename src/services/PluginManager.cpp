/*
 * Passes the game's advertising calls on to a MaxAdsManager and records leaderboard scores. The
 * boot stage calls Init, which builds the ads manager from the game's configuration, and the
 * teardown destroys it while the facade itself stays. Before Init and after teardown the requests
 * do nothing and the queries answer false, which is why each forwarding method tests the pointer.
 */
#include "services/PluginManager.h"

#include <fstream>

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeHost.h"
#include "engine/storage/Storage.h"
#include "frame/BootStages.h"
#include "frame/VERodoData.h"
#include "services/KochavaAttributeHandler.h"
#include "services/ServiceLinks.h"

namespace {
// Holds the single instance in a function-local static, so it is created on first use and
// ResetForTests can drop it.
std::unique_ptr<PluginManager>& Slot() {
  static std::unique_ptr<PluginManager> p;
  return p;
}

// The two overloads let Init pass the configuration in the same way whether VERodoData holds it as
// a struct or as JSON.
PluginManagerConfig ToConfig(const PluginManagerConfig& c) { return c; }
[[maybe_unused]] PluginManagerConfig ToConfig(const nlohmann::json& j) { return PluginManagerConfig::FromJson(j); }
}  // namespace

PluginManager& PluginManager::Instance() {
  if (!Slot()) Slot() = std::make_unique<PluginManager>();
  return *Slot();
}

// Without VERodoData the ads manager gets a default configuration. A second call replaces the
// existing ads manager.
void PluginManager::Init() {
  PluginManagerConfig config;
  if (auto* data = VERodo::VERodoData::Instance()) config = ToConfig(data->pluginManagerConfig);
  adsManager = std::make_unique<MaxAdsManager>(config);
  deviceId = ServiceLinks::Md5Sum(engine::NativeHost::DeviceUniqueIdentifier());
}

void PluginManager::RequestInterstitial(AdsPosition position) {
  if (adsManager) adsManager->RequestInterstitial(position);
}
void PluginManager::ShowBanner() {
  if (adsManager) adsManager->ShowBanner();
}
void PluginManager::HideBanner() {
  if (adsManager) adsManager->HideBanner();
}
bool PluginManager::IsRewardedAdsReady() { return adsManager && adsManager->IsRewardedAdsReady(); }
// Without an ads manager the callback is dropped and does not run, so a caller must not count on
// it to continue.
void PluginManager::ShowRewardAds(Action callback) {
  if (adsManager) adsManager->ShowRewardAds(std::move(callback));
}
void PluginManager::SetDontShowAds() {
  if (adsManager) adsManager->SetDontShowAds();
}
// False also covers the time when there is no ads manager, so it does not mean that ads can be
// shown.
bool PluginManager::AdsDisable() const { return adsManager && adsManager->AdsDisable(); }

// Appends one score per line to a local file. Without a signed-in user it returns before the file
// is opened and logs nothing.
void PluginManager::SubmitScore(int score) {
  if (engine::Config::GetInt("game_services_signed_in", 0) != 1) return;
  std::ofstream out(engine::Storage::Path("leaderboard_scores.log"), std::ios::app);
  if (out << score << '\n') engine::log::Info("Update Score Success");
  else engine::log::Info("Update Score Fail");
}

void PluginManager::ResetForTests() { Slot().reset(); }

PAIRFALL_BOOT_STAGE(BootStage::PluginManager, "PluginManager::Init", [](engine::GameObject* root) {
  PluginManager::Instance().Init();
  // The attribution handler lives on the root so it survives scene loads.
  VERodo::KochavaAttributeHandler::EnsureOnRoot(root);
  // The stage does its work on the spot and starts no routine, so the handle is empty.
  return engine::RoutineHandle();
})

// The ads manager listens to the SDK, whose state lasts only as long as the process: it goes
// before the process ends, not among the statics.
PAIRFALL_BOOT_TEARDOWN(BootStage::PluginManager, [] { PluginManager::Instance().adsManager.reset(); })
