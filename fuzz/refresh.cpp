// A table refresh body from the server, applied to the design tables. The first byte picks
// which of the sixteen refreshes; the rest is the body.
#include "FuzzSupport.h"
#include "data/GameData.h"
#include "engine/storage/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  static bool loaded = [] {
    engine::Storage::Batch batch;
    return GameData::Instance().InitFromPlainText(fuzz::DesignText());
  }();
  if (!loaded || size == 0) return 0;
  const auto& refreshes = GameData::Refreshes();
  refreshes[data[0] % refreshes.size()].apply(fuzz::Text(data + 1, size - 1));
  return 0;
}
