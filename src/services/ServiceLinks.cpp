/*
 * Gives the platform services short functions for what they need from the profile, timers, events
 * and audio, so they need not include those subsystems themselves. It keeps no state of its own;
 * each call looks up the current owner and forwards to it. The profile functions cope with a
 * missing profile.
 */
#include "services/ServiceLinks.h"

#include "engine/core/Config.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/net/Crypto.h"
#include "data/GameData.h"
#include "data/Rows.h"
#include "frame/VERodoFramework.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/TimeManager.h"
#include "services/AudioManager.h"
#include "frame/ZQEventManager.h"

namespace ServiceLinks {

int64_t ServerNow() { return TimeManager::Instance().TimeStamp(); }

bool AdsRefreshTimerReady() {
  auto& timers = ClaimTimerHelper::Instance().timerDic;
  auto it = timers.find("ads_refresh");  // looked up directly: a missing timer is not an error here
  // A timer that is absent, null or still counting gives the same answer: not ready.
  return it != timers.end() && it->second && it->second->IsReady();
}

void AddProfileAdsCount() {
  Profile* p = tables::ProfileRow();
  if (!p) {
    engine::log::Warn("ADS: no profile; the watched video is not counted");
    return;
  }
  p->SetAdsCount(p->AdsCount() + 1);
}

void NotifyRewardAdsFinish() { VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::REWARD_ADS_FINISH); }

engine::Component* Root() { return VERodo::VERodoFramework::Instance(); }

void PlayTone(const std::string& name) { VERodo::AudioManager::TryPlayTone(name); }

// Without a profile the result is 0, which RateManager::TryPopRateView treats as a stage at which
// no dialog is due.
int ProfileStageCount() {
  Profile* p = tables::ProfileRow();
  return p ? p->StageCount() : 0;
}

std::vector<NotificationRow> NotificationRows() {
  std::vector<NotificationRow> out;
  for (auto& r : GameData::Instance().notificationDataList) {
    // Null rows are skipped, so the result can be shorter than the table and its indices need not
    // match.
    if (!r) continue;
    out.push_back({r->TimeDelay(), r->Title(), r->Content(), r->CustomData(), r->Repeat()});
  }
  return out;
}

std::string PackageIdentifier() { return engine::Config::GetString("package_identifier", "com.pairfall.game"); }

std::string Md5Sum(const std::string& text) { return engine::crypto::Md5Hex(text); }

}  // namespace ServiceLinks
