#pragma once
// Small additive synthesizer for the game's sound clips: notes with envelopes into a mono
// float buffer, written as 16-bit PCM WAV.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audiogen {

constexpr int kRate = 44100;

enum class Wave { Sine, Triangle, SoftSquare, Bell };

struct Note {
  double start = 0;     // seconds
  double length = 0.2;  // seconds until the release starts
  double freq = 440;
  double freqEnd = 0;   // glide target (0: none)
  double gain = 0.5;
  double attack = 0.005;
  double release = 0.1;
  double decay = 0;     // exponential decay rate per second while held (0: flat)
  Wave wave = Wave::Sine;
  double vibrato = 0;   // depth in semitones at 5 Hz
};

class Buffer {
 public:
  explicit Buffer(double seconds, bool wrap = false);
  void Add(const Note& n);
  // Filtered noise burst (clicks, ice cracks), deterministic.
  void Noise(double start, double length, double gain, double brightness, uint32_t seed);
  // Scales the peak to the given level and fades the very ends (unless wrapping) to avoid clicks.
  void Normalize(double peak);
  bool WriteWav(const std::filesystem::path& file) const;
  size_t size() const { return s_.size(); }
  double Peak() const;

 private:
  void Put(size_t i, double v);
  std::vector<double> s_;
  bool wrap_;  // a loop: sound past the end continues at the start
};

double NoteFreq(const std::string& name);  // "C5", "F#4", "Bb3"

}  // namespace audiogen
