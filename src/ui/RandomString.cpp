/*
 * Builds a pool of allowed characters and draws each output character from it independently.
 * RandomString returns an empty string for an empty pool or a length of zero or less.
 */
#include "ui/RandomString.h"

#include "engine/core/Random.h"

std::string RandomStringAlphabet(bool useNum, bool useLow, bool useUpp, bool useSpe, const std::string& custom) {
  // Nothing removes duplicates: a custom character that also belongs to a selected set is drawn
  // more often.
  std::string a = custom;
  if (useNum) a += "0123456789";
  if (useLow) a += "abcdefghijklmnopqrstuvwxyz";
  if (useUpp) a += "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (useSpe)
    for (char c = '!'; c <= '~'; ++c)
      if (!std::isalnum(static_cast<unsigned char>(c))) a += c;
  return a;
}

std::string RandomString(int length, bool useNum, bool useLow, bool useUpp, bool useSpe, const std::string& custom) {
  std::string a = RandomStringAlphabet(useNum, useLow, useUpp, useSpe, custom);
  std::string out;
  if (a.empty() || length <= 0) return out;
  out.reserve(size_t(length));
  for (int i = 0; i < length; ++i) out += a[size_t(engine::Random::Range(0, int(a.size())))];
  return out;
}
