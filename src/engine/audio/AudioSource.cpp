/*
 * Keeps the play state in its own flags and start time, and drives mixer channels when a device is
 * open. Channels are shared by all sources and reused, so a source remembers which samples it
 * started on a channel and acts on it later only while they are still there. Without a device or a
 * free channel, the clock and the clip's length decide whether it is playing.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Maps 0..1 to the mixer's 0..128: 0.25 gives 32.
int MixVolume(float v, bool mute) { return mute ? 0 : int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
float ClampPitch(float p) { return std::clamp(p, 0.1f, 3.0f); }
}  // namespace

void AudioSource::VisitFields(FieldVisitor& v) {
  v.Field("clip", clipPath);
  v.Field("volume", volume);
  v.Field("pitch", pitch);
  v.Field("loop", loop);
  v.Field("playOnAwake", playOnAwake);
  v.Field("mute", mute);
}

void AudioSource::Awake() {
  // A clip already set from code wins over clipPath.
  if (!clip && !clipPath.empty()) clip = AudioClip::Load(clipPath);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// The mixer still reports a channel's last samples after they end, so true does not mean sounding;
// isPlaying asks Mix_Playing as well.
bool AudioSource::ChannelIsOurs() const {
  return channel_ >= 0 && AudioDevice::IsOpen() && Mix_GetChunk(channel_) == chunk_;
}

void AudioSource::Play() {
  // Also ends this source's one-shots, and happens even when there is no clip to play.
  Stop();
  if (!clip) return;
  playing_ = true;
  paused_ = false;
  startedAt_ = Time::unscaledTime();
  playedPitch_ = ClampPitch(pitch);
  if (!AudioDevice::IsOpen()) return;
  Mix_Chunk* c = clip->ChunkFor(playedPitch_);
  if (!c) return;
  // Channel -1 picks any free one; a loop count of -1 repeats without end and 0 plays once.
  channel_ = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (channel_ < 0) {
    log::Debug("AUDIO: no free mixer channel for {}", clip->name());
    // playing_ stays true here, so isPlaying falls back to the clock.
    return;
  }
  chunk_ = c;
  Mix_Volume(channel_, MixVolume(volume, mute));
}

void AudioSource::Stop() {
  if (ChannelIsOurs()) Mix_HaltChannel(channel_);
  if (AudioDevice::IsOpen()) {
    for (auto [ch, chunk] : oneShotChannels_)
      if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) Mix_HaltChannel(ch);
  }
  oneShotChannels_.clear();
  channel_ = -1;
  chunk_ = nullptr;
  playing_ = false;
  paused_ = false;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (ChannelIsOurs()) Mix_Pause(channel_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (ChannelIsOurs()) Mix_Resume(channel_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) return;
  // Counted before the device check, so the count is the same on the null path.
  ++oneShots_;
  if (!AudioDevice::IsOpen()) return;
  Mix_Chunk* chunk = c->ChunkFor(ClampPitch(pitch));
  if (!chunk) return;
  int ch = Mix_PlayChannel(-1, chunk, 0);
  if (ch < 0) {
    log::Debug("AUDIO: no free mixer channel for {}", c->name());
    return;
  }
  // The volume is fixed at the start: SetVolume reaches only the main channel.
  Mix_Volume(ch, MixVolume(volume * volumeScale, mute));
  // Remember the channels still sounding, so Stop can end them.
  std::erase_if(oneShotChannels_, [](const std::pair<int, void*>& x) { return !Mix_Playing(x.first); });
  oneShotChannels_.emplace_back(ch, chunk);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (ChannelIsOurs()) Mix_Volume(channel_, MixVolume(volume, mute));
}

// By the clock, a 3 second clip at pitch 1.5 counts as playing for 2 seconds after Play.
bool AudioSource::isPlaying() const {
  if (!playing_ || paused_ || !clip) return false;
  if (loop) return true;
  if (ChannelIsOurs()) return Mix_Playing(channel_) != 0;
  // Null path (or no channel): a clip plays for its length.
  return Time::unscaledTime() - startedAt_ < double(clip->length()) / playedPitch_;
}

}  // namespace engine

PAIRFALL_COMPONENT_NAMED(engine::AudioSource, "AudioSource")
