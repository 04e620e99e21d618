#pragma once
// The mixer device on SDL2_mixer: opened on first use with at least 32 channels (SDL's dummy
// driver headless, where the app sets SDL_AUDIODRIVER=dummy). When no device opens, audio
// takes the null path: clips still load, sources keep their state, nothing is heard.
namespace engine {

class AudioDevice {
 public:
  static constexpr int kMinChannels = 32;
  static constexpr int kFrequency = 44100;

  // Opens the device once; false (and a log line) when it cannot, every later call too.
  static bool Open();
  static bool IsOpen();
  static void Close();  // halts everything and frees the loaded clips
  static int Channels();
  static int OutputChannels();  // 1 mono, 2 stereo
  // Device sample format is signed 16-bit: pitch is done by resampling, the mixer has none.
  static bool Is16Bit();
};

}  // namespace engine
