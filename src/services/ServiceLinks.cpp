#include "services/ServiceLinks.h"


#include "engine/core/Config.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/net/Crypto.h"
#include "frame/VERodoFramework.h"
#include "frame/ZQEventManager.h"

namespace ServiceLinks {

int64_t ServerNow() { return engine::Device::NowUtcSeconds(); }

bool AdsRefreshTimerReady() { return false; }

void AddProfileAdsCount() {}

void NotifyRewardAdsFinish() { VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::REWARD_ADS_FINISH); }

engine::Component* Root() { return VERodo::VERodoFramework::Instance(); }

void PlayTone(const std::string&) {}

int ProfileStageCount() { return 0; }

std::string PackageIdentifier() { return engine::Config::GetString("package_identifier", "com.pairfall.game"); }

std::string Md5Sum(const std::string& text) { return engine::crypto::Md5Hex(text); }

}  // namespace ServiceLinks
