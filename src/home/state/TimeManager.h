#pragma once
// Time for every countdown. At start-up the time service is asked once (GET "/times.php",
// 5 s time-out); it answers UTC seconds since 1970. The game works in local seconds: the
// service answer plus the device's UTC offset, or the device's local clock when the service
// fails. From then on now is that value plus whole seconds of the frame clock.
#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"

class TimeManager {
 public:
  static TimeManager& Instance();

  // Timed routine run by the boot (awaited). Never leaves timeStamp unset.
  static engine::Routine Init();

  std::string timeUrl;      // https://<time_host>/times.php (the host is the setting "time_host")
  int64_t timeStamp = 0;    // local seconds at start-up
  bool fromService = false; // true when the service answered

  // now: timeStamp + whole seconds of the unscaled frame clock.
  int64_t TimeStamp() const;
  // The device's local clock in whole seconds (rounded).
  static int64_t SystemTimeStamp();
  // Today's local midnight on the same scale.
  static int64_t TodayTimeStamp();
  static constexpr int NETWORK_TIMEOUT = 10;  // not used
  static inline double requestTimeoutSeconds = 5.0;

  // The answer body as a decimal integer with white space around it, 0 up to the end of the
  // year 9999 (64-bit, so answers past 2038 are taken); false otherwise.
  static bool ParseServiceBody(const std::string& body, int64_t& out);
  static std::string DefaultTimeUrl();
  void Reset();  // tests

};
