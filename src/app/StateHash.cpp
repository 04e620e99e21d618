/*
 * Turns the game's lasting and visible state into text and reduces it to one number, so two runs
 * can be compared by a single line. StateHash hashes exactly what StateText returns, so a change
 * to its wording or order changes every hash.
 */
#include "app/StateHash.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "data/Profile.h"
#include "data/RecordIO.h"
#include "data/Rows.h"
#include "engine/settings/Settings.h"
#include "match/GameController.h"

namespace {
// Rounding to whole units hides tiny float differences: 1.2501 and 1.2499 both give 1250.
long long Millimetres(float metres) { return std::llround(double(metres) * 1000.0); }
}  // namespace

std::string StateText() {
  std::string out = "profile ";
  if (Profile* p = tables::ProfileRow()) out += data::RecordFileText(*p);
  out += "\nsettings " + engine::Settings::Text() + "\n";
  if (GameController* gc = GameController::Instance()) {
    for (Item* it : gc->LiveItems()) {
      glm::vec3 pos = it->transform().position();
      char line[128];
      std::snprintf(line, sizeof line, "item %d %lld %lld %lld\n", it->id, Millimetres(pos.x), Millimetres(pos.y),
                    Millimetres(pos.z));
      out += line;
    }
  }
  return out;
}

std::string StateHash() {
  uint64_t h = 1469598103934665603ull;
  // Bytes are taken as unsigned, so values above 127 are not sign-extended into the upper bits.
  for (unsigned char c : StateText()) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}
