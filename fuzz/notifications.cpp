// notifications.json: the local notifications scheduled by an earlier run.
#include "FuzzSupport.h"
#include "engine/platform/LocalNotifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  fuzz::PutFile("notifications.json", fuzz::Text(data, size));
  engine::LocalNotifications::Reset();
  engine::LocalNotifications::Pending();
  return 0;
}
