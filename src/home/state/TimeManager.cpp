/*
 * Supplies the clock for the countdown timers, in whole seconds of local time. Init asks the time
 * service once during boot and stores the answer as a base, or the device clock if no usable
 * answer comes; TimeStamp then adds the engine's running time to that base. SystemTimeStamp and
 * TodayTimeStamp read the device clock directly and do not depend on Init.
 */
#include "home/state/TimeManager.h"

#include <charconv>
#include <cmath>

#include "engine/app/NetworkWait.h"
#include "engine/core/Config.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/scene/GameObject.h"
#include "frame/BootStages.h"
#include "frame/VERodoFramework.h"

TimeManager& TimeManager::Instance() {
  static TimeManager t;
  return t;
}

void TimeManager::Reset() {
  timeUrl.clear();
  timeStamp = 0;
  fromService = false;
}

std::string TimeManager::DefaultTimeUrl() {
  std::string host = engine::Config::GetString("time_host", "time.pairfall.net");
  // A host with its own scheme (a local development server) is taken as it is.
  if (host.find("://") != std::string::npos) return host + "/times.php";
  return "https://" + host + "/times.php";
}

int64_t TimeManager::SystemTimeStamp() {
  return static_cast<int64_t>(std::llround(engine::Device::NowUtcSecondsPrecise())) +
         engine::Device::UtcOffsetSeconds();
}

int64_t TimeManager::TodayTimeStamp() {
  int64_t local = SystemTimeStamp();
  // Rounds down for negative times too: -1 gives day -1, where plain division would give day 0.
  int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  return day * 86400;
}

int64_t TimeManager::TimeStamp() const {
  // Unscaled time keeps the countdowns going at normal speed when game time is slowed or paused.
  // Before Init the base is 0, so the result is no real date.
  return timeStamp + static_cast<int64_t>(std::floor(engine::Time::unscaledTime()));
}

bool TimeManager::ParseServiceBody(const std::string& body, int64_t& out) {
  size_t b = body.find_first_not_of(" \t\r\n\v\f");
  if (b == std::string::npos) return false;
  size_t e = body.find_last_not_of(" \t\r\n\v\f");
  const char* first = body.data() + b;
  const char* last = body.data() + e + 1;
  // std::from_chars does not accept a leading plus, so it is stepped over here.
  if (*first == '+') ++first;
  int64_t v = 0;
  auto r = std::from_chars(first, last, v);
  // The number must fill the whole trimmed body: "123abc" stops early and fails, and a value too
  // large for 64 bits sets the error code.
  if (r.ec != std::errc() || r.ptr != last) return false;
  constexpr int64_t kLastSecond = 253402300799;  // 9999-12-31 23:59:59
  if (v < 0 || v > kLastSecond) return false;
  // Written only on success, so the caller's value is untouched after a failure.
  out = v;
  return true;
}

engine::Routine TimeManager::Init() {
  TimeManager& tm = Instance();
  if (tm.timeUrl.empty()) tm.timeUrl = DefaultTimeUrl();
  engine::net::HttpRequest req;
  req.url = tm.timeUrl;
  req.timeoutSeconds = requestTimeoutSeconds;
  std::shared_ptr<engine::net::HttpCall> call = engine::net::HttpCall::Start(std::move(req));
  engine::net::HttpCall::Guard guard(call);
  engine::NetworkWait hold;  // the boot waits for this answer: --frames must not cut it short
  engine::WaitAwaiter wait = engine::Until([call] { return call->done; });
  co_await wait;
  int64_t utc = 0;
  if (call->response.ok && ParseServiceBody(call->response.body, utc)) {
    // The service answers in UTC; adding the offset puts the base on the same local scale as
    // SystemTimeStamp, which FixedAnchor relies on when it compares the two clocks.
    tm.timeStamp = utc + engine::Device::UtcOffsetSeconds();
    tm.fromService = true;
    engine::log::Info("TIME: time service answered");
  } else {
    // No answer, an error status, an empty body or one that is not a number: the device clock.
    tm.timeStamp = SystemTimeStamp();
    tm.fromService = false;
    engine::log::Info("TIME: time service unavailable; using the device clock");
  }
}

PAIRFALL_BOOT_STAGE(BootStage::TimeManager, "TimeManager::Init", [](engine::GameObject* root) {
  auto* fw = root ? root->GetComponent<VERodo::VERodoFramework>() : nullptr;
  if (!fw) fw = VERodo::VERodoFramework::Instance();
  // The routine runs on the framework object, and its handle goes back to the boot stage.
  return fw->StartRoutine(TimeManager::Init());
});
