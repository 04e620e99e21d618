/*
 * Plays short tones and one music track through two audio sources, and keeps the sound, music,
 * vibration and left-hand switches in Settings. PlayTone merely queues a clip's index; Update
 * plays the queue as one batch every sixth frame, so a tone requested twice before a batch is
 * heard once. FillLists loads the clips and BuildTables maps their names to indexes, so they run
 * in that order, and queued indexes must be dropped before the lists change. The boot stage at the
 * end creates the manager and starts the main music.
 */
#include "services/AudioManager.h"

#include "engine/audio/AudioDevice.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/Settings.h"
#include "frame/BootStages.h"
#include "frame/VERodoData.h"

namespace VERodo {

namespace {
// Number of played batches kept as a record; beyond it the oldest is dropped.
constexpr size_t kKeptBatches = 64;

// Stores the default the first time a key is read. Just the value 1 counts as on; 0 or 2 both read
// as off.
bool Switch(const char* key, int def) {
  if (!engine::Settings::HasKey(key)) engine::Settings::SetInt(key, def);
  return engine::Settings::GetInt(key, def) == 1;
}

void LoadPaths(const std::vector<std::string>& paths, AudioManager::ClipList& out) {
  // Clips that fail to load are left out, so BuildTables can ask each entry for its name without a
  // null check.
  for (const std::string& p : paths)
    if (auto clip = engine::AudioClip::Load(p)) out.push_back(std::move(clip));  // a missing one is logged
}
}  // namespace

AudioManager* AudioManager::Instance() { return instance.Get(); }

void AudioManager::TryPlayTone(std::string_view toneName, float pitch) {
  if (AudioManager* am = Instance()) {
    am->PlayTone(toneName, pitch);
    return;
  }
  engine::log::Warn("AudioManager: tone {} requested before AudioManager exists", toneName);
}

void AudioManager::TryVibrate(VibrateLevel level) {
  if (AudioManager* am = Instance()) {
    am->Vibrate(level);
    return;
  }
  engine::log::Warn("AudioManager: vibration {} requested before AudioManager exists", int(level));
}

void AudioManager::Awake() {
  instance = this;
  ReadSwitches();
  FillLists(nullptr, nullptr);
  BuildTables();
  auto* tone = gameObject()->AddComponent<engine::AudioSource>();
  tone->playOnAwake = false;
  tone->Stop();
  toneAudioSource = tone;
  auto* music = gameObject()->AddComponent<engine::AudioSource>();
  music->loop = true;
  music->volume = 0.5f;
  music->Play();  // plays on creation: nothing until a clip is set
  musicAudioSource = music;
}

void AudioManager::OnDestroy() {
  if (instance.Id() == Id()) instance.Reset();
}

void AudioManager::ReadSwitches() {
  soundStatus = Switch("sound", 1);
  musicStatus = Switch("music", 1);
  vibrateStatus = Switch("vibrate", 1);
  leftHandStatus = Switch("left_hand_status", 0);
}

void AudioManager::FillLists(const ClipList* extraTones, const ClipList* extraMusic) {
  toneAudioClipList.clear();
  musicAudioClipList.clear();
  VERodoData* data = VERodoData::Instance();
  if (data) {
    LoadPaths(data->toneAudioClipList, toneAudioClipList);
    LoadPaths(data->musicAudioClipList, musicAudioClipList);
  }
  auto append = [](ClipList& to, const ClipList* from) {
    if (!from) return;
    for (auto& c : *from)
      if (c) to.push_back(c);
  };
  // Extras go after the built-in clips. BuildTables lets the later of two equal names win, so an
  // extra replaces a built-in clip of that name, but extras are also the first to go when there
  // are too many tones.
  append(toneAudioClipList, extraTones);
  append(musicAudioClipList, extraMusic);
}

void AudioManager::BuildTables() {
  // A clip beyond the flag array could never be flagged: it is left out, with a word in the log.
  if (toneAudioClipList.size() > size_t(MAX_TONE_COUNT)) {
    engine::log::Warn("AudioManager: {} tone clips past the first {} are ignored",
                      toneAudioClipList.size() - MAX_TONE_COUNT, MAX_TONE_COUNT);
    toneAudioClipList.resize(MAX_TONE_COUNT);
  }
  toneAudioClipDictionary.clear();
  for (int i = 0; i < int(toneAudioClipList.size()); ++i) {
    const std::string& name = toneAudioClipList[i]->name();
    if (toneAudioClipDictionary.contains(name)) engine::log::Warn("重复添加音效文件:{}", name);
    // On a repeated name the later index takes over; the earlier clip stays in the list but can no
    // longer be reached by name.
    toneAudioClipDictionary[name] = i;
  }
  musicAudioClipDictionary.clear();
  for (int i = 0; i < int(musicAudioClipList.size()); ++i) {
    const std::string& name = musicAudioClipList[i]->name();
    if (musicAudioClipDictionary.contains(name)) engine::log::Warn("重复添加音乐文件:{}", name);
    musicAudioClipDictionary[name] = i;
  }
}

void AudioManager::RefreshSoundCache(const ClipList* toneList, const ClipList* musicList) {
  // Queued indexes point into the old lists, so their flags are cleared and the queue is emptied
  // before the rebuild. Tones still waiting are dropped unheard.
  for (int i = 0; i < toneQueueIndex; ++i) tonePlayFlagArray[toneQueue[i]] = 0;
  toneQueueIndex = 0;
  FillLists(toneList, musicList);
  BuildTables();
}

void AudioManager::PlayTone(std::string_view toneName) { PlayTone(toneName, 1.0f); }

void AudioManager::PlayTone(std::string_view toneName, float pitch) {
  if (!soundStatus || toneName.empty()) return;
  auto it = toneAudioClipDictionary.find(toneName);
  if (it == toneAudioClipDictionary.end()) {
    engine::log::Error("音效不存在: {}", toneName);
    return;
  }
  // The last valid request before a batch sets the pitch for all of it: one tone at 1.0 followed
  // by another at 1.5 makes both play at 1.5. This holds even if the later request is then dropped
  // as a repeat.
  if (engine::AudioSource* src = toneAudioSource.Get()) src->pitch = pitch;  // shared by the batch
  const int index = it->second;
  if (tonePlayFlagArray[index] == 1) return;
  // A flag set without a place in the queue would never be cleared, since clearing walks the
  // queue, and that tone would stay silent from then on.
  if (toneQueueIndex >= MAX_TONE_SAME_TIME) return;  // dropped, and left unflagged
  toneQueue[toneQueueIndex++] = index;
  tonePlayFlagArray[index] = 1;
}

void AudioManager::Update() {
  // At 60 frames a second this is a batch about every 0.1 s, which is also the longest a tone
  // waits.
  if (engine::Time::frameCount() % 6 == 0) PlayBatch();
}

void AudioManager::PlayBatch() {
  if (toneQueueIndex == 0) return;
  engine::AudioSource* src = toneAudioSource.Get();
  ToneBatch batch;
  batch.frame = engine::Time::frameCount();
  batch.pitch = src ? src->pitch : 1.0f;
  for (int i = 0; i < toneQueueIndex; ++i) {
    int index = toneQueue[i];
    // Cleared before the range check, so an index that is skipped can still be queued again later.
    tonePlayFlagArray[index] = 0;
    if (index >= int(toneAudioClipList.size())) continue;
    const auto& clip = toneAudioClipList[index];
    if (src) src->PlayOneShot(clip);
    batch.clips.push_back(clip->name());
  }
  toneQueueIndex = 0;
  playedBatches_.push_back(std::move(batch));
  if (playedBatches_.size() > kKeptBatches) playedBatches_.pop_front();
}

void AudioManager::PlayToneStop() {
  if (engine::AudioSource* src = toneAudioSource.Get()) src->Stop();
}

// Both names are recorded before any check, so a track requested while music is off is remembered
// and starts when SetMusicStatus turns it on. An unknown name leaves the source as it is, with the
// previous track still playing.
void AudioManager::PlayMusic(const std::string& musicName, bool loop) {
  lastMusicName = currentMusicName;
  currentMusicName = musicName;
  if (!musicStatus || musicName.empty()) return;
  auto it = musicAudioClipDictionary.find(musicName);
  if (it == musicAudioClipDictionary.end()) return;
  engine::AudioSource* src = musicAudioSource.Get();
  if (!src) return;
  src->clip = musicAudioClipList[it->second];
  src->loop = loop;
  src->Play();
}

void AudioManager::StopMusic() {
  if (engine::AudioSource* src = musicAudioSource.Get()) src->Stop();
}

void AudioManager::PauseMusic() {
  if (!musicStatus) return;
  if (engine::AudioSource* src = musicAudioSource.Get()) src->Pause();
}

void AudioManager::RestoreMusic() {
  if (!musicStatus) return;
  engine::AudioSource* src = musicAudioSource.Get();
  if (!src || src->isPlaying()) return;
  // A paused track goes on from where it was; a stopped one starts from the beginning.
  if (src->isPaused()) src->UnPause();
  else src->Play();
}

void AudioManager::OnApplicationPause(bool paused) {
  engine::AudioSource* src = musicAudioSource.Get();
  if (!src) return;
  // Pausing ignores the music switch, but resuming respects it, so returning to the app does not
  // bring back music that was turned off.
  if (paused) src->Pause();
  else if (musicStatus) src->UnPause();
}

void AudioManager::Vibrate(VibrateLevel level) {
  if (!vibrateStatus) return;
  switch (level) {
    case VibrateLevel::Light: engine::Haptics::Selection(); break;
    case VibrateLevel::Medium: engine::Haptics::Default(); break;
    case VibrateLevel::Heavy: engine::Haptics::Vibrate(); break;
  }
}

// Blocks new requests when off; tones already queued still sound in the next batch.
void AudioManager::SetSoundStatus(bool on) {
  soundStatus = on;
  engine::Settings::SetInt("sound", on ? 1 : 0);
}

void AudioManager::SetMusicStatus(bool on) {
  musicStatus = on;
  engine::Settings::SetInt("music", on ? 1 : 0);
  // Restarts the remembered track as a loop, whatever loop value it was first played with. The
  // call also makes lastMusicName equal to currentMusicName.
  if (on) PlayMusic(currentMusicName, true);
  else StopMusic();
}

void AudioManager::SetVibrateStatus(bool on) {
  vibrateStatus = on;
  engine::Settings::SetInt("vibrate", on ? 1 : 0);
}

void AudioManager::SetLeftHandStatus(bool on) {
  leftHandStatus = on;
  engine::Settings::SetInt("left_hand_status", on ? 1 : 0);
}

}  // namespace VERodo

PAIRFALL_COMPONENT_NAMED(VERodo::AudioManager, "AudioManager")

// The music loop starts here, at boot in the start scene, and plays on through every scene.
PAIRFALL_BOOT_STAGE(BootStage::AudioManager, "AudioManager", [](engine::GameObject* root) {
  // Without a root no manager is created, and later TryPlayTone and TryVibrate calls just log a
  // warning.
  if (!root) return engine::RoutineHandle();
  auto* am = root->AddComponent<VERodo::AudioManager>();
  // PlayMusic looks the name up in the table that Awake builds, so the component has to be added
  // first.
  am->PlayMusic(VERodo::AudioManager::kMainMusic, true);
  return engine::RoutineHandle();
});

// After the audio components on the root are gone: stops the mixer and frees every clip.
PAIRFALL_BOOT_TEARDOWN(BootStage::AudioManager, [] { engine::AudioDevice::Close(); })
