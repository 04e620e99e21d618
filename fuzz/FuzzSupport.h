#pragma once
// Shared by the fuzz targets: one quiet engine set-up per process and the stored files a
// target feeds its reader through.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Once per process: the log silenced, a fresh storage folder (in memory where /dev/shm is),
// the source tree's assets.
void Setup();
std::filesystem::path Root();
// The bytes as the stored file's content (queued with the storage writer, so its readers see
// them at once).
void PutFile(std::string_view relative, std::string_view bytes);
// The design tables joined as a plain bundle text.
std::string DesignText();
inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
