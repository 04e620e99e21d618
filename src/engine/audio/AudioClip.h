#pragma once
// A sound loaded by resource path ("Audio/merge": assets/Audio/merge.wav or .ogg), converted
// to the device format. Clips are cached by path for the whole run. name is the last path
// segment. Pitch is made by resampling into a cached copy per pitch step.
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // nullptr with the log line "AUDIO: clip not found: <path>" when missing or unreadable.
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  static void ClearCache();
  static size_t CachedCount();

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  float length() const { return length_; }  // seconds at pitch 1 (0 when unknown)

  // The samples to play at this pitch (nullptr on the null path).
  Mix_Chunk* ChunkFor(float pitch);

  // For clips made in code (tests): a named clip with no samples.
  static std::shared_ptr<AudioClip> MakeSilent(std::string name, float length);

 private:
  AudioClip() = default;
  std::string name_, path_;
  float length_ = 0;
  Mix_Chunk* chunk_ = nullptr;
  std::map<int, Mix_Chunk*> pitched_;  // by pitch in hundredths
};

}  // namespace engine
