/*
 * Serves random draws from one process-wide 64-bit Mersenne Twister, or from a fed sequence while
 * that is not empty. Value, both Range overloads and NextU64 share that switch, while Generator
 * hands out the twister itself, so draws made through it bypass the sequence.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::mt19937_64 g_gen{std::random_device{}()};
uint64_t g_seed = 0;
std::vector<double> g_seq;
size_t g_seqPos = 0;
}  // namespace

void Random::Seed(uint64_t seed) {
  g_seed = seed;
  g_gen.seed(seed);
}

void Random::SeedFromDevice() {
  std::random_device rd;
  uint64_t s = (uint64_t(rd()) << 32) ^ rd();
  Seed(s);
}

uint64_t Random::CurrentSeed() { return g_seed; }

void Random::FeedSequence(std::vector<double> v) {
  g_seq = std::move(v);
  g_seqPos = 0;
}
void Random::ClearSequence() { g_seq.clear(); }

double Random::Value() {
  if (!g_seq.empty()) {
    double v = g_seq[g_seqPos++ % g_seq.size()];
    // Keeps a fed 1.0 inside the half-open range by lowering it to the largest double below 1.
    return std::clamp(v, 0.0, std::nextafter(1.0, 0.0));
  }
  return std::uniform_real_distribution<double>(0.0, 1.0)(g_gen);
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  int v = lo + static_cast<int>(std::floor(Value() * (double(hi) - lo)));
  // With lo 3, hi 7 and Value 0.99, floor(3.96) gives 6; the min keeps hi itself out.
  return std::min(v, hi - 1);
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  return lo + static_cast<float>(Value()) * (hi - lo);
}

uint64_t Random::NextU64() {
  if (!g_seq.empty()) return static_cast<uint64_t>(Value() * 18446744073709551615.0);
  return g_gen();
}

std::mt19937_64& Random::Generator() { return g_gen; }

}  // namespace engine
