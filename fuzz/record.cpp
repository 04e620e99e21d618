// A stored record file (json/<Table>_<id>) read over its row, for the stored tables a player's
// progress lives in.
#include "FuzzSupport.h"
#include "data/ClaimTimerData.h"
#include "data/DaojuData.h"
#include "data/Profile.h"
#include "data/RecordIO.h"
#include "data/StarTournament.h"

namespace {
template <class R>
void Read(std::string_view text) {
  R r;
  std::string why;
  data::ReadRecordText(r, text, &why);
  data::RecordFileText(r);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  std::string_view text = fuzz::Text(data, size);
  Read<Profile>(text);
  Read<StarTournament>(text);
  Read<ClaimTimerData>(text);
  Read<DaojuData>(text);
  return 0;
}
