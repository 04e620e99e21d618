/*
 * Turns stored country and icon numbers into sprite paths, with number 1 standing in for text that
 * cannot be used.
 */
#include "social/SocialSprites.h"

#include <charconv>

#include "engine/core/Log.h"

namespace social {

int ClampedNumber(const std::string& text, const char* what) {
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must use up the whole text: "7x" or an empty text gives 1, as do "0" and "51".
  if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > 50) {
    engine::log::Warn("SOCIAL: {} \"{}\" is not 1..50; the default sprite is shown", what, text);
    return 1;
  }
  return n;
}

std::string CountrySprite(const std::string& nationality) {
  return "Sprite/Country/" + std::to_string(ClampedNumber(nationality, "country"));
}

std::string TeamIconSprite(const std::string& icon) {
  return "Sprite/TeamIcon/" + std::to_string(ClampedNumber(icon, "team icon"));
}

}  // namespace social
