/*
 * Mixes notes and noise bursts sample by sample into a mono buffer and saves it as a 16-bit WAV.
 * Add and Noise compute each sample and pass it to Put, which sums it with what is already there,
 * so overlapping sounds can exceed 1. Normalize therefore belongs after the last sound and before
 * WriteWav, which clips whatever still lies beyond -1 to 1.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>

namespace audiogen {

namespace {
constexpr double kTau = 6.283185307179586;

// The phase counts cycles, and just its fraction is used. The triangle runs from -1 at 0 to 1 at
// 0.5; the bell's partials can add up to nearly 1.5.
double Osc(Wave w, double phase) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(kTau * p);
    case Wave::Triangle: return 1.0 - 4.0 * std::abs(p - 0.5);
    case Wave::SoftSquare: return std::tanh(3.0 * std::sin(kTau * p)) * 0.8;
    case Wave::Bell: return std::sin(kTau * p) + 0.35 * std::sin(kTau * p * 2.76) + 0.15 * std::sin(kTau * p * 5.4);
  }
  return 0;
}

void PutLE(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xff));
}
}  // namespace

Buffer::Buffer(double seconds, bool wrap) : s_(size_t(seconds * kRate), 0.0), wrap_(wrap) {}

// Samples past the end are dropped, or wrapped in a loop: with 10 samples, index 12 adds to sample
// 2. The empty check avoids a modulo by zero.
void Buffer::Put(size_t i, double v) {
  if (i < s_.size()) s_[i] += v;
  else if (wrap_ && !s_.empty()) s_[i % s_.size()] += v;
}

void Buffer::Add(const Note& n) {
  const double total = n.length + n.release;
  const size_t begin = size_t(n.start * kRate);
  const size_t count = size_t(total * kRate);
  double phase = 0;
  for (size_t k = 0; k < count; ++k) {
    double t = double(k) / kRate;
    double f = n.freq;
    // The glide moves by equal ratios: from 1400 to 800 Hz the halfway point is about 1058 Hz. The
    // cap at 1 holds the target pitch during the release.
    if (n.freqEnd > 0) f = n.freq * std::pow(n.freqEnd / n.freq, std::min(1.0, t / std::max(1e-6, n.length)));
    if (n.vibrato > 0) f *= std::pow(2.0, n.vibrato * std::sin(kTau * 5.0 * t) / 12.0);
    // Summing the phase step by step keeps the wave continuous while glide or vibrato changes the
    // frequency.
    phase += f / kRate;
    double env = t < n.attack ? t / n.attack : 1.0;
    if (n.decay > 0) env *= std::exp(-n.decay * t);
    if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) / std::max(1e-6, n.release));
    Put(begin + k, n.gain * env * Osc(n.wave, phase));
  }
}

void Buffer::Noise(double start, double length, double gain, double brightness, uint32_t seed) {
  // A xorshift state of 0 would stay 0 forever, so seed 0 becomes 1.
  uint32_t x = seed ? seed : 1;
  double lp = 0;
  const size_t begin = size_t(start * kRate);
  const size_t count = size_t(length * kRate);
  for (size_t k = 0; k < count; ++k) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    double white = double(x) / 4294967295.0 * 2.0 - 1.0;
    lp += brightness * (white - lp);  // one-pole low-pass: lower brightness, darker noise
    double env = std::exp(-6.0 * double(k) / std::max<size_t>(1, count));
    Put(begin + k, gain * env * lp);
  }
}

double Buffer::Peak() const {
  double p = 0;
  for (double v : s_) p = std::max(p, std::abs(v));
  return p;
}

void Buffer::Normalize(double peak) {
  double p = Peak();
  if (p <= 0) return;
  double g = peak / p;
  for (double& v : s_) v *= g;
  if (wrap_) return;
  // Capping the fade at half the buffer keeps the two ramps from overlapping in very short clips.
  const size_t fade = std::min<size_t>(s_.size() / 2, kRate / 200);  // 5 ms
  for (size_t i = 0; i < fade; ++i) {
    double f = double(i) / fade;
    s_[i] *= f;
    s_[s_.size() - 1 - i] *= f;
  }
}

bool Buffer::WriteWav(const std::filesystem::path& file) const {
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    // The enclosing block closes the stream before the file is renamed.
    std::ofstream f(tmp, std::ios::binary);
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(s_.size() * 2);
    f.write("RIFF", 4);
    // The 36 bytes are "WAVE" (4), the format chunk (24) and the data chunk's header (8).
    PutLE(f, 36 + dataBytes, 4);
    f.write("WAVEfmt ", 8);
    PutLE(f, 16, 4);
    PutLE(f, 1, 2);  // PCM
    PutLE(f, 1, 2);  // mono
    PutLE(f, kRate, 4);
    PutLE(f, kRate * 2, 4);
    PutLE(f, 2, 2);
    PutLE(f, 16, 2);
    f.write("data", 4);
    PutLE(f, dataBytes, 4);
    for (double v : s_) {
      int s = int(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
      PutLE(f, uint32_t(uint16_t(int16_t(s))), 2);
    }
    if (!f) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);  // readers never see a half-written clip
  return !ec;
}

// A4 gives 12 * 5 + 9 = 69 and so 440 Hz; Bb3 gives 58, about 233 Hz. An empty name or unknown
// letter yields 440, and a missing octave means 4.
double NoteFreq(const std::string& name) {
  static const std::map<char, int> base{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  if (name.empty() || !base.count(name[0])) return 440;
  int semis = base.at(name[0]);
  size_t i = 1;
  if (i < name.size() && name[i] == '#') ++semis, ++i;
  else if (i < name.size() && name[i] == 'b') --semis, ++i;
  int octave = i < name.size() ? std::atoi(name.c_str() + i) : 4;
  int midi = 12 * (octave + 1) + semis;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace audiogen
