/*
 * Turns a resource path into a shared, cached clip with samples and a length, and makes pitched
 * copies of the samples on demand. Load decodes through the mixer if the device opens; otherwise
 * it reads just a length from the file header and the clip has no samples. ClearCache frees the
 * samples even of clips that others still hold, and ChunkFor then returns null for them. Samples
 * must be freed while the mixer is open, so closing the device clears the cache first.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<AudioClip>> c;
  return c;
}

std::string LastSegment(std::string_view path) {
  auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Length of a WAV file from its header, for the null path.
// Length of a PCM WAV file from its header, without the mixer (no device, or a headless run).
float WavLength(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  char riff[12];
  // An Ogg file stops here, so without a device its length is 0.
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return 0;
  auto u16 = [](const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; };
  auto u32 = [&](const unsigned char* p) { return u16(p) | u16(p + 2) << 16; };
  uint32_t channels = 0, rate = 0, bits = 0;
  unsigned char head[8];
  // Walks the RIFF chunks: a 4-byte tag, a 4-byte little-endian size, then the body. A body of odd
  // size is followed by one pad byte, hence size & 1.
  while (in.read(reinterpret_cast<char*>(head), 8)) {
    uint32_t size = u32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
      unsigned char fmt[16];
      if (!in.read(reinterpret_cast<char*>(fmt), 16)) return 0;
      channels = u16(fmt + 2), rate = u32(fmt + 4), bits = u16(fmt + 14);
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(head, "data", 4) == 0) {
      uint32_t frame = channels * (bits / 8);
      // For 16-bit stereo at 44100 Hz a frame is 4 bytes, so 176400 bytes are 44100 frames, or 1
      // second. A data chunk that comes before fmt gives 0.
      return rate > 0 && frame > 0 ? float(size / frame) / float(rate) : 0;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return 0;
}

// Linear-interpolation resample of signed 16-bit interleaved samples: pitch 2 plays twice as
// fast and an octave up.
Mix_Chunk* Resample(const Mix_Chunk* src, float pitch, int channels) {
  const Sint16* in = reinterpret_cast<const Sint16*>(src->abuf);
  const size_t frames = src->alen / (sizeof(Sint16) * channels);
  // 44100 frames become 22050 at pitch 2 and 88200 at pitch 0.5.
  const size_t outFrames = std::max<size_t>(1, size_t(double(frames) / pitch));
  // Mix_FreeChunk releases with SDL_free, so both blocks must come from SDL_malloc.
  auto* out = static_cast<Sint16*>(SDL_malloc(outFrames * channels * sizeof(Sint16)));
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (!out || !chunk) {
    SDL_free(out);
    SDL_free(chunk);
    return nullptr;
  }
  for (size_t i = 0; i < outFrames; ++i) {
    double pos = double(i) * pitch;
    // Blends the two neighbouring frames: at pitch 1.5, output frame 1 sits at 1.5 and takes half
    // of frame 1 and half of frame 2. When a is the last frame, b stays on it too.
    size_t a = std::min(size_t(pos), frames - 1);
    size_t b = std::min(a + 1, frames - 1);
    float f = float(pos - double(a));
    for (int c = 0; c < channels; ++c) {
      float v = in[a * channels + c] * (1 - f) + in[b * channels + c] * f;
      out[i * channels + c] = Sint16(std::clamp(v, -32768.0f, 32767.0f));
    }
  }
  chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
  chunk->abuf = reinterpret_cast<Uint8*>(out);
  chunk->alen = Uint32(outFrames * channels * sizeof(Sint16));
  chunk->volume = MIX_MAX_VOLUME;
  return chunk;
}
}  // namespace

AudioClip::~AudioClip() {
  if (!AudioDevice::IsOpen()) return;  // closing the mixer released nothing of ours
  for (auto& [k, c] : pitched_) Mix_FreeChunk(c);
  if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  std::string key(path);
  // Only successful loads are stored, so a missing path is resolved and logged again on each call.
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  auto file = Resources::Resolve(path, {".wav", ".ogg"});
  if (!file) {
    log::Error("AUDIO: clip not found: {}", key);
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->path_ = key;
  clip->name_ = LastSegment(path);
  if (AudioDevice::Open()) {
    clip->chunk_ = Mix_LoadWAV(file->string().c_str());
    if (!clip->chunk_) {
      log::Error("AUDIO: clip not found: {} ({})", key, Mix_GetError());
      return nullptr;
    }
    // The length holds for 16-bit samples at kFrequency: in stereo a frame is 4 bytes, so 352800
    // bytes are 88200 frames, or 2 seconds.
    int frame = 2 * AudioDevice::OutputChannels();
    clip->length_ = float(clip->chunk_->alen / frame) / float(AudioDevice::kFrequency);
  } else {
    clip->length_ = WavLength(file->string());
  }
  Cache()[key] = clip;
  return clip;
}

void AudioClip::ClearCache() {
  for (auto& [k, c] : Cache()) {
    for (auto& [p, chunk] : c->pitched_) Mix_FreeChunk(chunk);
    // Emptying the map and nulling chunk_ keeps a clip that outlives the cache from freeing the
    // same samples again in its destructor.
    c->pitched_.clear();
    if (c->chunk_) Mix_FreeChunk(c->chunk_);
    c->chunk_ = nullptr;
  }
  Cache().clear();
}

size_t AudioClip::CachedCount() { return Cache().size(); }

std::shared_ptr<AudioClip> AudioClip::MakeSilent(std::string name, float length) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->path_ = name;
  clip->name_ = std::move(name);
  clip->length_ = length;
  return clip;
}

Mix_Chunk* AudioClip::ChunkFor(float pitch) {
  if (!chunk_) return nullptr;
  // Pitch is rounded to hundredths, and that rounded value is also what gets resampled: 1.234
  // becomes 123 and plays at 1.23, 1.004 becomes 100 and uses the original samples, and 5 is
  // clamped to 300.
  int key = int(std::lround(std::clamp(pitch, 0.1f, 3.0f) * 100));
  // Resample reads signed 16-bit samples, so with another device format clips play unpitched.
  if (key == 100 || !AudioDevice::Is16Bit()) return chunk_;
  if (auto it = pitched_.find(key); it != pitched_.end()) return it->second;
  if (pitched_.size() >= 24) return chunk_;  // bounded memory: rare pitches play unpitched
  Mix_Chunk* c = Resample(chunk_, float(key) / 100.0f, AudioDevice::OutputChannels());
  if (!c) return chunk_;
  pitched_[key] = c;
  return c;
}

}  // namespace engine
