#pragma once
// The engine's global random generator. --seed N seeds it; otherwise it is seeded from
// std::random_device. Tests may also feed it a fixed sequence of values in [0, 1).
#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  static void SeedFromDevice();
  static uint64_t CurrentSeed();
  // Every draw takes the next fed value (cycled) until ClearSequence().
  static void FeedSequence(std::vector<double> values01);
  static void ClearSequence();

  static double Value();                        // [0, 1)
  static int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
  static float Range(float minInclusive, float maxInclusive);
  static uint64_t NextU64();
  static std::mt19937_64& Generator();
};

}  // namespace engine
