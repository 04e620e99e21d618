/*
 * Puts the process-wide SDK and service state into a known condition before each test and resets
 * it afterwards, and lets a test wait on work that finishes in real time.
 */
#include "services/ServicesFixture.h"

#include <chrono>
#include <thread>

#include "engine/core/Random.h"
#include "home/state/TimeManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/NativeHost.h"
#include "engine/platform/RemoteSettings.h"
#include "frame/ZQEventManager.h"
#include "services/PluginManager.h"
#include "services/RemoteData.h"

void ServicesTest::SetUp() {
  options.clock = 1'800'000'000;
  EngineTest::SetUp();
  engine::Config::Set("remote_settings_url", "");
  engine::Config::Set("ads_load_latency", "0.5");
  TimeManager::Instance().timeStamp = 1'800'000'000;  // server time runs on unscaled time
  // Comes after the Set calls because the reset re-reads the scripted settings.
  ResetSdk();
}

bool ServicesTest::WaitReal(const std::function<bool()>& pred, double seconds) {
  // The steady clock keeps the deadline independent of the pinned device clock and the time scale.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A last check catches a condition met by the final frame; with zero seconds it is the only
  // check.
  return pred();
}

void ServicesTest::ResetSdk() {
  engine::AdsSdk::Reset();
  engine::RemoteSettings::Reset();
  engine::Attribution::Reset();
  engine::LocalNotifications::Reset();
  engine::NativeHost::Reset();
  PluginManager::ResetForTests();
  RemoteData::ResetForTests();
}

void ServicesTest::TearDown() {
  ResetSdk();
  VERodo::ZQEventManager::Instance().Clear();
  engine::Random::ClearSequence();
  engine::Time::SetTimeScale(1);
  engine::Config::Reload();
  TimeManager::Instance().Reset();
  EngineTest::TearDown();
}
