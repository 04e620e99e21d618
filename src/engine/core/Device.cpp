/*
 * Answers questions about clock, time zone, language and network from process-wide state that
 * callers can override. A set override comes first; otherwise answers come from the system clock,
 * the C library's local time, locale variables or a stored setting. Whole seconds and the computed
 * zone offset both derive from the precise clock, so a replaced or jumped clock reaches them too.
 */
#include "engine/core/Device.h"

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <ctime>

#include "engine/core/Time.h"
#include "engine/settings/Settings.h"

#ifndef PAIRFALL_VERSION
#define PAIRFALL_VERSION "0.0.0"
#endif
#ifndef PAIRFALL_VERSION_CODE
#define PAIRFALL_VERSION_CODE 0
#endif

namespace engine {

namespace {
std::optional<int64_t> g_clockStart;
double g_jumped = 0;  // seconds the clock was moved by
std::optional<int64_t> g_offset;
std::optional<std::string> g_lang;
bool g_offline = false;
}  // namespace

double Device::NowUtcSecondsPrecise() {
  // Unscaled time is added whole, not counted from SetClockStart: epoch 1000 set at unscaled time
  // 5 reads 1005.
  if (g_clockStart) return double(*g_clockStart) + Time::unscaledTime() + g_jumped;
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count() + g_jumped;
}

int64_t Device::NowUtcSeconds() { return static_cast<int64_t>(NowUtcSecondsPrecise()); }

void Device::SetClockStart(std::optional<int64_t> epoch) {
  g_clockStart = epoch;
  g_jumped = 0;
}

void Device::JumpClock(double seconds) { g_jumped += seconds; }

int64_t Device::UtcOffsetSeconds() {
  if (g_offset) return *g_offset;
  // Uses the shifted clock, so a jump across a daylight-saving change can alter the offset.
  std::time_t now = static_cast<std::time_t>(NowUtcSeconds());
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

void Device::SetUtcOffsetOverride(std::optional<int64_t> s) { g_offset = s; }

std::string Device::SystemLanguageCode() {
  if (g_lang) return *g_lang;
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* v : vars) {
    const char* s = std::getenv(v);
    if (!s || !*s) continue;
    std::string loc(s);
    // Ends the search: LC_ALL=C gives "en" even when LANG names another language.
    if (loc == "C" || loc == "POSIX" || loc.rfind("C.", 0) == 0) return "en";
    std::string code;
    for (char c : loc) {
      // "pt_BR.UTF-8" yields "pt"; a result under two characters moves on to the next variable.
      if (c == '_' || c == '.' || c == '@' || c == '-') break;
      code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.size() >= 2) return code;
  }
  return "en";
}

void Device::SetLanguageOverride(std::optional<std::string> code) { g_lang = std::move(code); }

bool Device::InternetReachable() {
  if (g_offline) return false;
  return Settings::GetInt("device_offline", 0) == 0;
}

void Device::SetOffline(bool offline) { g_offline = offline; }

const char* Device::Version() { return PAIRFALL_VERSION; }
int Device::VersionCode() { return PAIRFALL_VERSION_CODE; }

}  // namespace engine
