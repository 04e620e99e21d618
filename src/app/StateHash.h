#pragma once
// The replay check: one hash of the profile record, the settings store and, in a level, each
// item's pair id and position to the millimetre. Same build, seed, clock and script give the
// same hash.
#include <string>

// The text the hash is taken of (one line a part), for a test or a look when two runs differ.
std::string StateText();
// 16 hex digits (FNV-1a, 64 bits) of StateText().
std::string StateHash();
