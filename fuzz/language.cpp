// A language file (LTLocalization/<language>): one flat object of key -> text.
#include "FuzzSupport.h"
#include "services/LTLocalization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  bool parsed = false;
  VERodo::LTLocalizationData::FromJsonData(std::string(fuzz::Text(data, size)), "fuzz", &parsed);
  return 0;
}
