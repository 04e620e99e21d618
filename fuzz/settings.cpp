// settings.json: the key-value store read at start.
#include "FuzzSupport.h"
#include "engine/settings/Settings.h"
#include "engine/storage/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  // Written before Open, which takes the same path.
  fuzz::PutFile("settings.json", fuzz::Text(data, size));
  engine::Settings::Open(engine::Storage::Path("settings.json"));
  // The getters run whatever the input held, so lookups of absent keys are exercised too.
  for (const char* key : {"sound", "music", "x", "e"}) engine::Settings::GetInt(key);
  engine::Settings::GetFloat("volume");
  engine::Settings::GetString("language");
  engine::Settings::Text();
  // Ends this input's store before the next call opens another.
  engine::Settings::Close();
  return 0;
}
