#pragma once
// Random strings from the engine's generator over a chosen alphabet: `custom` first, then the
// digits, lower-case and upper-case letters and the 32 ASCII punctuation marks when selected.
#include <string>

std::string RandomString(int length, bool useNum, bool useLow, bool useUpp, bool useSpe, const std::string& custom);
std::string RandomStringAlphabet(bool useNum, bool useLow, bool useUpp, bool useSpe, const std::string& custom);
