/*
 * Holds the state of the one mixer device behind static calls. Open makes a single attempt and
 * remembers its result. Close stops the channels, frees the clips and then closes the mixer, in
 * that order because the first two need it open, and lets a later Open try again.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/app/App.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct DeviceState {
  bool tried = false;
  bool open = false;
  int channels = 0;
  int outChannels = 2;
  Uint16 format = 0;
};
DeviceState& D() {
  static DeviceState d;
  return d;
}
}  // namespace

bool AudioDevice::Open() {
  DeviceState& d = D();
  if (d.tried) return d.open;
  // Set before the attempt, so a failure is neither retried nor logged again. Close resets it only
  // when a device was open.
  d.tried = true;
  if (App::IsRunning() && App::IsHeadless() && !App::Options().audio) {
    log::Info("AUDIO: headless run; sounds are silent (--audio opens a device)");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warn("AUDIO: no audio device ({}); sounds are silent", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
    log::Warn("AUDIO: no audio device ({}); sounds are silent", Mix_GetError());
    // SDL counts inits per subsystem, so the successful one above needs its own quit.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int freq = 0, ch = 0;
  // Asks what was really opened, which may differ from the request; clip lengths and resampling
  // depend on the channel count and format.
  Mix_QuerySpec(&freq, &d.format, &ch);
  d.outChannels = ch > 0 ? ch : 2;
  d.channels = Mix_AllocateChannels(kMinChannels);
  d.open = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  log::Info("AUDIO: device open ({}, {} Hz, {} mixer channels)", driver ? driver : "?", freq, d.channels);
  // A run without the framework's teardown still closes the mixer at exit. The clip cache is
  // made first, so it is destroyed after this handler runs, not before.
  (void)AudioClip::CachedCount();
  std::atexit([] { AudioDevice::Close(); });
  return true;
}

bool AudioDevice::IsOpen() { return D().open; }

void AudioDevice::Close() {
  DeviceState& d = D();
  // Lets the exit handler run after an explicit Close without closing twice.
  if (!d.open) return;
  Mix_HaltChannel(-1);
  AudioClip::ClearCache();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  d.open = false;
  d.tried = false;
}

int AudioDevice::Channels() { return D().channels; }
int AudioDevice::OutputChannels() { return D().outChannels; }
bool AudioDevice::Is16Bit() { return D().format == AUDIO_S16SYS; }

}  // namespace engine
