#pragma once
// The private storage folder: $XDG_DATA_HOME/pairfall (or ~/.local/share/pairfall), or
// --storage DIR.
//
// Writes leave the frame thread. Write() only queues the bytes (one entry per file: a newer
// change replaces the queued one) and returns; the storage writer thread writes every queued
// file within kWriteDelay plus the disk's time: a temporary in the same folder, synced,
// renamed over the file, then the folder synced. A burst of files shares one sync. Nothing is
// ever written in place, so a crash loses at most the last changes and never leaves a damaged
// file. Flush() (exit, SIGINT/SIGTERM, app pause) writes everything queued at once.
//
// Read, Load, Exists and KeepBadCopy see queued bytes first, so a change reads back at once.
// A failed write (disk full, folder gone, no permission) is logged once per file, keeps the
// bytes queued and is tried again until it succeeds; nothing reports a file as written before
// it is on disk.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Storage {
 public:
  static void SetRoot(const std::filesystem::path& dir);  // writes what is queued first
  static const std::filesystem::path& Root();
  static std::filesystem::path DefaultRoot();
  static std::filesystem::path Path(std::string_view relative);  // Root()/relative

  // A change is on its way to the disk this long after it was queued (a burst of changes in
  // one frame becomes one write per file).
  static constexpr std::chrono::milliseconds kWriteDelay{20};
  // Files this large or larger are refused before they are read whole.
  static constexpr std::uintmax_t kMaxFileBytes = 50ull * 1024 * 1024;
  // Damaged copies kept per file: "<file>.bad", "<file>.bad.1" ... "<file>.bad.4".
  static constexpr int kBadCopies = 5;

  // Queues bytes as the file's next content; returns at once. False (nothing queued) only for
  // a held file (see Hold).
  static bool Write(const std::filesystem::path& file, std::string bytes);
  // Write, then waits for the writer's attempt: true only once the file is on disk. On false
  // the bytes stay queued and are tried again.
  static bool WriteAtomic(const std::filesystem::path& file, std::string_view bytes);
  // Writes everything queued now and waits (at most timeout); true when nothing is left
  // queued. A file that fails stays queued.
  static bool Flush(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  static bool IsQueued(const std::filesystem::path& file);
  static size_t QueuedCount();

  enum class ReadState {
    Ok,
    Missing,     // no such file (nothing queued either)
    Unreadable,  // exists but cannot be read (permission, I/O error)
    TooLarge,    // kMaxFileBytes or more; not read
    NotRegular,  // a directory, FIFO, device or socket; not opened for reading
  };
  struct ReadResult {
    ReadState state = ReadState::Missing;
    std::string bytes;  // when Ok
    std::string why;    // otherwise: what failed, for the log
  };
  // The file's bytes, queued ones first. Never blocks on a FIFO; logs nothing.
  static ReadResult Load(const std::filesystem::path& file);
  // Load's bytes when Ok; a refused file (too large, not a regular file) is logged.
  static std::optional<std::string> Read(const std::filesystem::path& file);
  // Queued, or anything at that path on disk.
  static bool Exists(const std::filesystem::path& file);

  // Keeps a damaged file's bytes (those a reader saw, else the file on disk) as the next
  // numbered copy: "<file>.bad", then ".bad.1" ... ".bad.4"; with all five taken the oldest
  // goes and the others move down one, so the highest number is the newest. Synchronous: the
  // copy is on disk when this returns true. Logs the path either way.
  static bool KeepBadCopy(const std::filesystem::path& file, const std::string* seen = nullptr);

  // A file that exists but could not be read (or whose damaged copy could not be kept) is left
  // as it is for the rest of the run: Write refuses it. SetRoot forgets held files.
  static void Hold(const std::filesystem::path& file);
  static bool IsHeld(const std::filesystem::path& file);

  // Groups writes: while one lives the writer waits (never longer than a change may wait
  // anyway), and the whole group goes to the disk as one burst with one sync when the last
  // batch ends. For writing hundreds of files at once (a first start, a table refresh).
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
};

}  // namespace engine
