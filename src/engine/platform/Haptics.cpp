/*
 * Counts each haptic request by kind and logs it; the public calls all pass through one helper.
 */
#include "engine/platform/Haptics.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::array<int, 3>& Counts() {
  static std::array<int, 3> c{};
  return c;
}
void Fire(HapticKind k, const char* what) {
  // The kind's number is the index, so a new kind needs a longer array and another term in Total.
  ++Counts()[int(k)];
  log::Info("HAPTICS: {}", what);
}
}  // namespace

void Haptics::Selection() { Fire(HapticKind::Selection, "selection haptic"); }
void Haptics::Default() { Fire(HapticKind::Default, "default vibration"); }
void Haptics::Vibrate() { Fire(HapticKind::Vibrate, "vibrate"); }
int Haptics::Count(HapticKind kind) { return Counts()[int(kind)]; }
int Haptics::Total() { return Counts()[0] + Counts()[1] + Counts()[2]; }
void Haptics::ResetCounts() { Counts() = {}; }

}  // namespace engine
