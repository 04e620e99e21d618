#pragma once
// Sound effects (tones), music, vibration and the four player switches. Tones are batched: a
// request only marks the clip, and every sixth frame each marked clip plays once, so a burst
// of identical requests (many items merging in one frame) is heard once. At most 20 distinct
// tones play per batch; tones are addressed by clip name (the last segment of the clip's path
// in the framework asset).
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace VERodo {

enum class VibrateLevel { Light = 0, Medium = 1, Heavy = 2 };

class AudioManager : public engine::Component {
 public:
  static constexpr int MAX_TONE_SAME_TIME = 20;
  static constexpr int MAX_TONE_COUNT = 1000;
  static constexpr const char* kMainMusic = "bgm";  // started by the boot, loops all run

  using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;

  // nullptr before the boot adds the component and after it is destroyed.
  static AudioManager* Instance();
  // For callers that may run before the boot: without an AudioManager these log and do nothing.
  static void TryPlayTone(std::string_view toneName, float pitch = 1.0f);
  static void TryVibrate(VibrateLevel level);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void PlayTone(std::string_view toneName);
  void PlayTone(std::string_view toneName, float pitch);
  void PlayToneStop();
  void PlayMusic(const std::string& musicName, bool loop);
  void StopMusic();
  void PauseMusic();
  void RestoreMusic();
  void Vibrate(VibrateLevel level);
  // Rebuilds the clip tables from the asset's lists followed by the extra lists (either may
  // be null). Queued tones are dropped: their indices would name other clips.
  void RefreshSoundCache(const ClipList* toneList, const ClipList* musicList);

  bool SoundStatus() const { return soundStatus; }
  bool MusicStatus() const { return musicStatus; }
  bool VibrateStatus() const { return vibrateStatus; }
  bool LeftHandStatus() const { return leftHandStatus; }
  void SetSoundStatus(bool on);
  void SetMusicStatus(bool on);  // on: replays the current music name, looping
  void SetVibrateStatus(bool on);
  void SetLeftHandStatus(bool on);

  // What each batch played, newest last (the last 64 batches), for tests and diagnostics.
  struct ToneBatch {
    int frame = 0;
    float pitch = 1;
    std::vector<std::string> clips;
  };
  const std::deque<ToneBatch>& PlayedBatches() const { return playedBatches_; }
  void ClearPlayedBatches() { playedBatches_.clear(); }
  int QueuedToneCount() const { return toneQueueIndex; }
  const std::string& CurrentMusicName() const { return currentMusicName; }
  const std::string& LastMusicName() const { return lastMusicName; }
  engine::AudioSource* ToneSource() const { return toneAudioSource.Get(); }
  engine::AudioSource* MusicSource() const { return musicAudioSource.Get(); }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using ClipTable = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

  void ReadSwitches();
  void FillLists(const ClipList* extraTones, const ClipList* extraMusic);
  void BuildTables();
  void PlayBatch();

  int toneQueue[MAX_TONE_SAME_TIME] = {};
  int toneQueueIndex = 0;
  int tonePlayFlagArray[MAX_TONE_COUNT] = {};
  engine::Handle<engine::AudioSource> toneAudioSource;
  engine::Handle<engine::AudioSource> musicAudioSource;
  ClipList toneAudioClipList;
  ClipList musicAudioClipList;
  ClipTable toneAudioClipDictionary;
  ClipTable musicAudioClipDictionary;
  std::string currentMusicName;
  std::string lastMusicName;
  bool musicStatus = true;
  bool soundStatus = true;
  bool vibrateStatus = true;
  bool leftHandStatus = false;
  std::deque<ToneBatch> playedBatches_;

  static inline engine::Handle<AudioManager> instance;
};

}  // namespace VERodo
