// Remote settings: the values kept from an earlier fetch (remote_settings.json, the reply's
// body as it came), read when a fetch cannot be made.
#include "FuzzSupport.h"
#include "engine/core/Device.h"
#include "engine/platform/RemoteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  engine::Device::SetOffline(true);
  fuzz::PutFile("remote_settings.json", fuzz::Text(data, size));
  engine::RemoteSettings::Reset();
  engine::RemoteSettings::FetchConfigs();
  engine::RemoteSettings::Find("level_offer");
  return 0;
}
