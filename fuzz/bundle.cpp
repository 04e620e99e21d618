// The table bundle: the deciphering, the split into sections and every section's rows, then
// the cross-table rules.
#include "FuzzSupport.h"
#include "data/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  std::string_view text = fuzz::Text(data, size);
  std::string why;
  GameData::DecryptBundle(text, why);
  ParsedBundle b;
  if (GameData::ParseBundle(text, b, why)) GameData::CheckBundle(b, why);
  return 0;
}
