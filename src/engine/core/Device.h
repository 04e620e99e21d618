#pragma once
// Facts about the device: wall clock, language, reachability, build version.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Device {
 public:
  // Local wall clock in seconds since 1970 (UTC). With --clock EPOCH it starts there and
  // advances with unscaled game time, so fixed-step runs repeat.
  static int64_t NowUtcSeconds();
  static double NowUtcSecondsPrecise();
  static void SetClockStart(std::optional<int64_t> epoch);
  // Moves the wall clock by seconds (either way) from now on, as a user changing the device's
  // time would; SetClockStart forgets the jumps.
  static void JumpClock(double seconds);
  // Seconds to add to UTC to get local time (e.g. +3600 in Paris in winter).
  static int64_t UtcOffsetSeconds();
  static void SetUtcOffsetOverride(std::optional<int64_t> seconds);  // tests

  // System language from the locale ("en", "zh", ... lower-case ISO 639-1; "en" if unknown).
  static std::string SystemLanguageCode();
  static void SetLanguageOverride(std::optional<std::string> code);

  static bool InternetReachable();
  static void SetOffline(bool offline);

  static const char* Version();  // the build's version, e.g. "1.0.0"
  static int VersionCode();
};

}  // namespace engine
