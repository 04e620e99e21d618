/*
 * Holds the rules behind the home screen's numbers and names, apart from any view. Lives, coins
 * and timers are read from the shared profile, configuration and timer rows, and out-of-range
 * values are clamped and logged once rather than on each refresh. RefreshLives and BuyLives write
 * to the profile; ShownCoin only reads it.
 */
#include "home/HomeRules.h"

#include <algorithm>

#include "data/ClaimTimerData.h"
#include "data/GlobalConfigData.h"
#include "data/Profile.h"
#include "data/Rows.h"
#include "dialogs/LevelFlow.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"

namespace home {

namespace {
// One line per distinct bad value, not one per refresh.
void WarnOnce(int& last, int value, const char* what) {
  // Compares with the last value only: -3, -3, -5 gives two warnings, and a later -3 a third.
  if (last == value) return;
  last = value;
  engine::log::Warn("HOME: {} {} is out of range; clamped", what, value);
}
int lastBadEnergy = 1 << 30, lastBadCoin = 1 << 30, lastBadPeriod = 1 << 30;
int64_t lastClockBack = 0;
}  // namespace

// The refill comes first so that the state describes the lives after it. Countdown keeps its
// default when lives are unlimited or full, or when no usable timer exists.
LivesState RefreshLives() {
  LivesState s;
  Profile* p = tables::ProfileRow();
  if (!p) return s;
  int gained = dialogs::RefillLives();
  if (gained > 0) engine::log::Info("HOME: {} lives credited by the refill, now {}", gained, p->Energy());
  if (p->Energy() < 0 || p->Energy() > kFullLives) {
    WarnOnce(lastBadEnergy, p->Energy(), "energy");
    p->SetEnergy(std::clamp(p->Energy(), 0, kFullLives));
  }
  s.energy = p->Energy();
  if (Global::IsUnlimitLife()) {
    s.unlimited = true;
    return s;
  }
  if (s.energy >= kFullLives) {
    s.full = true;
    return s;
  }
  ClaimTimerObject* t = ClaimTimerHelper::Instance().GetClaimTimer("energy");
  if (!t || !t->ClaimTimerDataRow()) return s;
  int period = t->Data().Period();
  if (period <= 0) {
    WarnOnce(lastBadPeriod, period, "the \"energy\" period");
    return s;
  }
  int64_t elapsed = TimeManager::Instance().TimeStamp() - t->Data().LastTimestamp();
  if (elapsed < 0) {
    // Keyed by the timer's timestamp, so one clock setback is logged once however often the screen
    // refreshes.
    if (lastClockBack != t->Data().LastTimestamp()) {
      lastClockBack = t->Data().LastTimestamp();
      engine::log::Warn("HOME: the clock is {} s behind the lives timer; the next life counts a whole period",
                        -elapsed);
    }
    elapsed = 0;
  }
  // With a period of 600 and 250 seconds elapsed this gives 350. An overdue timer gives 1, never
  // zero or less. The check for a positive period above keeps the bounds in order, as std::clamp
  // requires.
  s.countdown = static_cast<int>(std::clamp<int64_t>(period - elapsed, 1, period));
  return s;
}

std::optional<std::string> CleanNickname(const std::string& typed) {
  // Drop control characters (C0, DEL) and malformed bytes; keep whole UTF-8 sequences.
  std::string kept;
  size_t i = 0;
  int points = 0;
  std::string all;
  while (i < typed.size()) {
    unsigned char c = static_cast<unsigned char>(typed[i]);
    // The lead byte gives the length: 0x41 is 1, 0xC3 is 2, 0xE4 is 3, 0xF0 is 4. A stray
    // continuation byte such as 0x80 gives 0 and is dropped.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= typed.size();
    for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(typed[i + k]) & 0xC0) == 0x80;
    if (!ok) {
      // Skips one byte only, so in E4 41 the broken E4 goes and the letter after it stays.
      ++i;
      continue;
    }
    if (len == 1 && (c < 0x20 || c == 0x7F)) {
      ++i;
      continue;
    }
    // C1 controls (U+0080..U+009F) are two bytes: C2 80..C2 9F.
    if (len == 2 && c == 0xC2 && static_cast<unsigned char>(typed[i + 1]) < 0xA0) {
      i += 2;
      continue;
    }
    all.append(typed, i, len);
    i += len;
  }
  // Trim spaces at both ends, then cut to the length limit by code points.
  size_t b = all.find_first_not_of(' '), e = all.find_last_not_of(' ');
  if (b == std::string::npos) return std::nullopt;
  all = all.substr(b, e - b + 1);
  for (i = 0; i < all.size() && points < kMaxNickLength; ++points) {
    unsigned char c = static_cast<unsigned char>(all[i]);
    // Only whole sequences reached this string, so whatever is left must be 4 bytes long and the
    // cut never splits a character.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
    kept.append(all, i, len);
    i += len;
  }
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  if (kept.empty() || kept == "0") return std::nullopt;
  return kept;
}

std::string NewUserId() {
  // Three fixed digits and twelve random ones make 15 characters.
  std::string id = "320";
  for (int k = 0; k < 12; ++k) id += static_cast<char>('0' + engine::Random::Range(0, 10));
  return id;
}

int ShownCoin() {
  Profile* p = tables::ProfileRow();
  if (!p) return 0;
  if (p->Coin() < 0) {
    WarnOnce(lastBadCoin, p->Coin(), "coin");
    return 0;
  }
  return p->Coin();
}

bool BuyLives() {
  Profile* p = tables::ProfileRow();
  GlobalConfigData* c = tables::ConfigRow();
  if (!p || !c) {
    engine::log::Error("HOME: no profile or configuration; no lives sold");
    return false;
  }
  // A negative price would pay the player and a negative count would take lives away, hence the
  // clamps.
  int price = std::max(0, c->inGameLivePrice), count = std::max(0, c->inGameLiveCount);
  // Coins equal to the price are enough. Nothing has been written yet, so a refusal leaves the
  // profile as it was.
  if (p->Coin() < price) return false;
  p->SetEnergy(p->Energy() + count);
  p->SetCoin(p->Coin() - price);
  engine::log::Info("HOME: bought {} lives for {} coins (energy {}, coin {})", count, price, p->Energy(), p->Coin());
  return true;
}

}  // namespace home
