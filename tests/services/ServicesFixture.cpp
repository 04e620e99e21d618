#include "services/ServicesFixture.h"

#include "engine/core/Random.h"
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
  ResetSdk();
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
  EngineTest::TearDown();
}
