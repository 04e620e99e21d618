#pragma once
// The home screen's rules apart from its widgets: lives state for the top bar, the name a
// player typed, the player id, and the checks a damaged record or table must pass.
#include <optional>
#include <string>

class ClaimTimerObject;

namespace home {

inline constexpr int kFullLives = 5;
inline constexpr int kMaxNickLength = 16;  // code points

// What the top bar's lives group shows after a refresh.
struct LivesState {
  int energy = 0;          // after the refill and the clamp
  bool unlimited = false;  // the icon replaces the countdown
  bool full = false;       // "FULL"
  int countdown = 0;       // seconds until the next life; 0: none to run
};

// The lives refill: whole "energy" periods since the last claim are credited and consumed
// (the remainder of the running period stays), Energy is read clamped to 0..5 (logged once
// per bad value), and the countdown to the next life is worked out. A clock set back counts
// a whole period; a timer without a positive period runs no countdown.
LivesState RefreshLives();

// The name the player typed, trimmed, control characters dropped, cut to 16 code points
// without splitting one; nullopt when nothing is left or it is "0" (the "no name" value).
std::optional<std::string> CleanNickname(const std::string& typed);

// "320" followed by 12 random decimal digits.
std::string NewUserId();

// Coins for the top bar: a negative balance shows 0 (logged).
int ShownCoin();

// The lives purchase: at Coin >= price the lives are added (unclamped) and the coins spent.
// False (nothing changed) when the coins fall short or the configuration is missing.
bool BuyLives();

}  // namespace home
