// cache/fonts.json: fontconfig's answers kept from an earlier start.
#include "FuzzSupport.h"
#include "engine/ui/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  std::string stamp, names;
  engine::ReadFontCacheText(fuzz::Text(data, size), stamp, names);
  return 0;
}
