#pragma once
// Sprite paths of flags and team icons. Numbers outside 1..50 (a damaged record) show the
// first sprite, logged.
#include <string>

namespace social {
std::string CountrySprite(const std::string& nationality);
std::string TeamIconSprite(const std::string& icon);
// The number as shown, or 1 for anything outside 1..50.
int ClampedNumber(const std::string& text, const char* what);
}  // namespace social
