#pragma once
// Plays clips on the mixer: one clip at a time with Play (looping or not), and any number of
// overlapping one-shots with PlayOneShot. Volume 0..1; pitch by resampling (0.1..3).
// On the null path the state (clip, playing, paused) is kept so callers behave the same.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  std::string clipPath;  // editor field: the clip to load on Awake

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
  void SetVolume(float v);
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // One-shots started since creation (tests read what was heard).
  int OneShotCount() const { return oneShots_; }

 private:
  bool ChannelIsOurs() const;
  int channel_ = -1;
  void* chunk_ = nullptr;  // the samples on channel_
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;
  float playedPitch_ = 1;
  int oneShots_ = 0;
  std::vector<std::pair<int, void*>> oneShotChannels_;  // channel, samples
};

}  // namespace engine
