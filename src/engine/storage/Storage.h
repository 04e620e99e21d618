#pragma once
// The private storage folder: $XDG_DATA_HOME/pairfall (or ~/.local/share/pairfall), or
// --storage DIR. Every write goes through a temporary file in the same folder, flushed,
// synced and renamed, so a crash never leaves a half-written file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Storage {
 public:
  static void SetRoot(const std::filesystem::path& dir);
  static const std::filesystem::path& Root();
  static std::filesystem::path DefaultRoot();
  static std::filesystem::path Path(std::string_view relative);  // Root()/relative

  // On failure: logs the path and the error, removes the temporary, keeps the old file.
  static bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes);
  static std::optional<std::string> Read(const std::filesystem::path& file);
  // Copies a damaged file to "<file>.bad" (replacing an older copy); logs the path.
  static bool KeepBadCopy(const std::filesystem::path& file);

  // While one lives, writes are not synced one by one; the folder's file system is synced
  // once when the last batch ends. For writing hundreds of files at once (the first start's
  // record files), where a sync each cost more CPU than the rest of the start.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
};

}  // namespace engine
