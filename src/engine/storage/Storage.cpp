#include "engine/storage/Storage.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

fs::path g_root;

// A batch holds the writer back at most this long after a change, so no change waits longer
// than it would outside a batch by more than the write itself.
constexpr std::chrono::milliseconds kBatchHold{80};
// Up to this many files in a burst are synced one by one; a larger burst syncs its folder's
// file system once instead (hundreds of syncs cost more than one).
constexpr size_t kSyncEachUpTo = 8;

std::string Key(const fs::path& p) { return p.lexically_normal().string(); }

struct Entry {
  fs::path path;
  std::string bytes;
  uint64_t gen = 0;       // bumps on every Write
  uint64_t takenGen = 0;  // the generation the writer last took
  Clock::time_point since;  // the oldest change the writer has not taken yet
  bool inFlight = false;
  bool failing = false;
  int tries = 0;
  Clock::time_point retryAt;
  uint64_t triedRound = 0;  // the flush round this entry was last taken in
  bool now = false;         // WriteAtomic waits for this one: write it at once
  uint64_t attempts = 0;
};

struct Sync {
  std::mutex m;
  std::condition_variable wake;  // the writer waits on it
  std::condition_variable done;  // a burst ended
};

struct Writer {
  Sync* sync = new Sync;
  std::thread* thread = nullptr;
  std::unordered_map<std::string, Entry> pending;
  std::unordered_set<std::string> held;
  fs::path root;  // the storage folder, for the writer thread
  bool stop = false;
  int batchDepth = 0;
  uint64_t flushRound = 0;
};

void ForkPrepare();
void ForkParent();
void ForkChild();

Writer& W() {
  // Never destroyed: the writer may still run while statics are torn down.
  static Writer* w = [] {
    auto* p = new Writer;
    ::pthread_atfork(ForkPrepare, ForkParent, ForkChild);
    return p;
  }();
  return *w;
}

void ForkPrepare() { W().sync->m.lock(); }
void ForkParent() { W().sync->m.unlock(); }
// The child has no writer thread: it starts its own on its first write. The parent's queue is
// the parent's to write; two processes writing the same temporaries would corrupt them.
void ForkChild() {
  Writer& w = W();
  w.sync = new Sync;  // the old one is locked and may list the parent's waiting writer
  w.thread = nullptr;
  w.pending.clear();
  w.stop = false;
}

struct Job {
  std::string key;
  fs::path path;
  std::string bytes;
  fs::path root;
  fs::path tmp;
  bool ok = false;
  std::string error;
};

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool SyncDir(const fs::path& dir, bool wholeFileSystem, std::string& error) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = (wholeFileSystem ? ::syncfs(fd) : ::fsync(fd)) == 0;
  if (!ok) error = std::strerror(errno);
  ::close(fd);
  return ok;
}

bool Below(const fs::path& p, const fs::path& root) {
  if (root.empty()) return false;
  auto rel = p.lexically_normal().lexically_relative(root.lexically_normal());
  return !rel.empty() && *rel.begin() != "..";
}

// Folders inside the storage folder are made as needed; a storage folder that is gone is a
// failure (retried), not made anew: a fresh folder holding only the latest changes would read
// as a damaged save at the next start.
bool ParentReady(Job& j) {
  fs::path parent = j.path.parent_path();
  std::error_code ec;
  if (parent.empty() || fs::is_directory(parent, ec)) return true;
  if (Below(j.path, j.root) && !fs::is_directory(j.root, ec)) {
    j.error = "the storage folder " + j.root.string() + " is gone";
    return false;
  }
  fs::create_directories(parent, ec);
  if (ec) {
    j.error = ec.message();
    return false;
  }
  return true;
}

// Temporaries, sync, renames, folder syncs. Runs on the writer thread without the lock.
void WriteBurst(std::vector<Job>& jobs) {
  bool syncEach = jobs.size() <= kSyncEachUpTo;
  std::set<fs::path> parents;
  for (auto& j : jobs) {
    if (!ParentReady(j)) continue;
    fs::path parent = j.path.parent_path();
    j.tmp = j.path;
    j.tmp += ".tmp";
    int fd = ::open(j.tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      j.error = std::strerror(errno);
      continue;
    }
    bool ok = WriteAll(fd, j.bytes) && (!syncEach || ::fsync(fd) == 0);
    int err = errno;
    if (::close(fd) != 0 && ok) {
      ok = false;
      err = errno;
    }
    if (!ok) {
      j.error = std::strerror(err);
      ::unlink(j.tmp.c_str());
      continue;
    }
    j.ok = true;
    parents.insert(parent.empty() ? fs::path(".") : parent);
  }
  if (!syncEach) {
    for (auto& dir : parents) {
      std::string error;
      if (SyncDir(dir, true, error)) continue;
      for (auto& j : jobs)
        if (j.ok && (j.path.parent_path().empty() ? fs::path(".") : j.path.parent_path()) == dir) {
          j.ok = false;
          j.error = "sync failed: " + error;
          ::unlink(j.tmp.c_str());
        }
    }
  }
  parents.clear();
  for (auto& j : jobs) {
    if (!j.ok) continue;
    if (::rename(j.tmp.c_str(), j.path.c_str()) != 0) {
      j.ok = false;
      j.error = std::strerror(errno);
      ::unlink(j.tmp.c_str());
      continue;
    }
    parents.insert(j.path.parent_path().empty() ? fs::path(".") : j.path.parent_path());
  }
  // The rename is only durable once the folder is synced.
  for (auto& dir : parents) {
    std::string error;
    if (SyncDir(dir, false, error)) continue;
    for (auto& j : jobs)
      if (j.ok && (j.path.parent_path().empty() ? fs::path(".") : j.path.parent_path()) == dir) {
        j.ok = false;
        j.error = "folder sync failed: " + error;
      }
  }
}

Clock::duration Backoff(int tries) {
  auto d = std::chrono::milliseconds(250) * (1 << std::min(tries - 1, 4));
  return std::min<Clock::duration>(d, std::chrono::seconds(4));
}

void Complete(Writer& w, std::vector<Job>& jobs) {
  auto now = Clock::now();
  std::vector<const Job*> newlyFailing;
  for (auto& j : jobs) {
    auto it = w.pending.find(j.key);
    if (it == w.pending.end()) continue;
    Entry& e = it->second;
    e.inFlight = false;
    ++e.attempts;
    if (j.ok) {
      if (e.failing) log::Info("STORAGE: {} written after {} failed tries", j.path.string(), e.tries);
      e.failing = false;
      e.tries = 0;
      if (e.gen == e.takenGen) w.pending.erase(it);
      continue;
    }
    if (!e.failing) newlyFailing.push_back(&j);
    e.failing = true;
    ++e.tries;
    e.retryAt = now + Backoff(e.tries);
  }
  // Once per file per failure streak, one line per burst.
  if (newlyFailing.size() == 1) {
    log::Error("STORAGE: cannot write {}: {}; the change stays queued and is tried again",
               newlyFailing[0]->path.string(), newlyFailing[0]->error);
  } else if (!newlyFailing.empty()) {
    log::Error("STORAGE: cannot write {} and {} more files: {}; the changes stay queued and are tried again",
               newlyFailing[0]->path.string(), newlyFailing.size() - 1, newlyFailing[0]->error);
  }
}

void Loop() {
  Writer& w = W();
  Sync* sync = w.sync;
  std::unique_lock lock(sync->m);
  while (!w.stop) {
    auto now = Clock::now();
    auto next = Clock::time_point::max();
    std::vector<Job> jobs;
    for (auto& [key, e] : w.pending) {
      if (e.inFlight) continue;
      Clock::time_point due;
      if (e.triedRound < w.flushRound || e.now) due = now;
      else if (e.failing) due = e.retryAt;
      else if (e.gen == e.takenGen) continue;  // nothing new (cannot stay so; defensive)
      else due = e.since + (w.batchDepth > 0 ? Clock::duration(kBatchHold) : Clock::duration(Storage::kWriteDelay));
      if (due > now) {
        next = std::min(next, due);
        continue;
      }
      e.inFlight = true;
      e.now = false;
      e.takenGen = e.gen;
      e.triedRound = w.flushRound;
      jobs.push_back(Job{key, e.path, e.bytes, w.root, {}, false, {}});
    }
    if (jobs.empty()) {
      if (next == Clock::time_point::max()) sync->wake.wait(lock);
      else sync->wake.wait_until(lock, next);
      continue;
    }
    lock.unlock();
    WriteBurst(jobs);
    lock.lock();
    Complete(w, jobs);
    sync->done.notify_all();
  }
}

void StopWriter() {
  Storage::Flush(std::chrono::milliseconds(2000));
  Writer& w = W();
  std::thread* t = nullptr;
  {
    std::lock_guard lock(w.sync->m);
    w.stop = true;
    t = w.thread;
    w.thread = nullptr;
    w.sync->wake.notify_all();
  }
  if (t && t->joinable()) t->join();
  delete t;
}

// Under the lock.
void EnsureThread(Writer& w) {
  if (w.thread) return;
  static std::once_flag atExit;
  std::call_once(atExit, [] { std::atexit(StopWriter); });
  w.stop = false;
  w.thread = new std::thread(Loop);
}

}  // namespace

fs::path Storage::DefaultRoot() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "pairfall";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/pairfall";
  return fs::current_path() / "pairfall-data";
}

void Storage::SetRoot(const fs::path& dir) {
  // The old folder's changes go first; what still cannot be written there is dropped, said so.
  Flush();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) log::Error("STORAGE: cannot create {}: {}", dir.string(), ec.message());
  Writer& w = W();
  std::lock_guard lock(w.sync->m);
  size_t dropped = 0;
  for (auto it = w.pending.begin(); it != w.pending.end();) {
    if (!it->second.inFlight && it->second.failing) {
      it = w.pending.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  if (dropped) log::Error("STORAGE: {} changed files could not be written before the storage folder changed; dropped", dropped);
  w.held.clear();
  w.root = dir;
  g_root = dir;
}

const fs::path& Storage::Root() {
  if (g_root.empty()) SetRoot(DefaultRoot());
  return g_root;
}

fs::path Storage::Path(std::string_view relative) { return Root() / fs::path(relative); }

bool Storage::Write(const fs::path& file, std::string bytes) {
  Writer& w = W();
  std::string key = Key(file);
  std::lock_guard lock(w.sync->m);
  if (w.held.count(key)) return false;
  bool wasIdle = w.pending.empty();
  auto [it, fresh] = w.pending.try_emplace(key);
  Entry& e = it->second;
  if (fresh) {
    e.path = file;
    e.triedRound = w.flushRound;  // earlier flushes were not waiting for it
  }
  if (e.gen == e.takenGen) e.since = Clock::now();  // the first change the writer has not taken
  e.bytes = std::move(bytes);
  ++e.gen;
  EnsureThread(w);
  // The writer already sleeps until the oldest queued change is due; a later one is not sooner.
  if (wasIdle) w.sync->wake.notify_one();
  return true;
}

bool Storage::WriteAtomic(const fs::path& file, std::string_view bytes) {
  if (!Write(file, std::string(bytes))) return false;
  // Only this file is hurried; the rest of the queue keeps its own pace.
  Writer& w = W();
  std::string key = Key(file);
  Sync* sync = w.sync;
  std::unique_lock lock(sync->m);
  auto it = w.pending.find(key);
  if (it == w.pending.end()) return true;
  it->second.now = true;
  uint64_t before = it->second.attempts + (it->second.inFlight ? 1 : 0);  // an attempt under way has old bytes
  sync->wake.notify_all();
  sync->done.wait(lock, [&] {
    auto e = w.pending.find(key);
    return e == w.pending.end() || (!e->second.inFlight && e->second.attempts > before);
  });
  return w.pending.count(key) == 0;
}

bool Storage::Flush(std::chrono::milliseconds timeout) {
  Writer& w = W();
  Sync* sync = w.sync;
  std::unique_lock lock(sync->m);
  if (w.pending.empty()) return true;
  EnsureThread(w);
  uint64_t round = ++w.flushRound;
  sync->wake.notify_all();
  sync->done.wait_for(lock, timeout, [&] {
    for (auto& [k, e] : w.pending)
      if (e.inFlight || e.triedRound < round) return false;
    return true;
  });
  return w.pending.empty();
}

bool Storage::IsQueued(const fs::path& file) {
  Writer& w = W();
  std::lock_guard lock(w.sync->m);
  return w.pending.count(Key(file)) > 0;
}

size_t Storage::QueuedCount() {
  Writer& w = W();
  std::lock_guard lock(w.sync->m);
  return w.pending.size();
}

Storage::ReadResult Storage::Load(const fs::path& file) {
  ReadResult r;
  {
    Writer& w = W();
    std::lock_guard lock(w.sync->m);
    if (auto it = w.pending.find(Key(file)); it != w.pending.end()) {
      r.state = ReadState::Ok;
      r.bytes = it->second.bytes;
      return r;
    }
  }
  // Non-blocking open: a FIFO in the file's place must not hang the caller.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    struct stat st {};
    if (err == ENOENT || err == ENOTDIR) {
      r.state = ReadState::Missing;
    } else if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      r.state = ReadState::NotRegular;
      r.why = "is not a regular file";
    } else {
      r.state = ReadState::Unreadable;
      r.why = std::strerror(err);
    }
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.state = ReadState::Unreadable;
    r.why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    r.state = ReadState::NotRegular;
    r.why = S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file";
  } else if (static_cast<std::uintmax_t>(st.st_size) >= kMaxFileBytes) {
    r.state = ReadState::TooLarge;
    r.why = "is " + std::to_string(st.st_size) + " bytes (" + std::to_string(kMaxFileBytes / (1024 * 1024)) +
            " MB or more)";
  }
  if (!r.why.empty()) {
    ::close(fd);
    return r;
  }
  std::string bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.state = ReadState::Unreadable;
      r.why = std::strerror(errno);
      break;
    }
    if (n == 0) {
      r.state = ReadState::Ok;
      r.bytes = std::move(bytes);
      break;
    }
    bytes.append(buf, static_cast<size_t>(n));
    if (bytes.size() >= kMaxFileBytes) {  // grew while being read
      r.state = ReadState::TooLarge;
      r.why = "grew past " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB while being read";
      break;
    }
  }
  ::close(fd);
  return r;
}

std::optional<std::string> Storage::Read(const fs::path& file) {
  ReadResult r = Load(file);
  if (r.state == ReadState::Ok) return std::move(r.bytes);
  if (r.state == ReadState::TooLarge || r.state == ReadState::NotRegular)
    log::Warn("STORAGE: {} refused: it {}", file.string(), r.why);
  return std::nullopt;
}

bool Storage::Exists(const fs::path& file) {
  if (IsQueued(file)) return true;
  struct stat st {};
  if (::lstat(file.c_str(), &st) == 0) return true;
  return errno != ENOENT && errno != ENOTDIR;
}

namespace {
fs::path BadName(const fs::path& file, int i) {
  fs::path p = file;
  p += i == 0 ? std::string(".bad") : ".bad." + std::to_string(i);
  return p;
}

bool OnDisk(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// A file too large to read into memory is copied on disk: temporary, sync, rename.
bool CopyOnDisk(const fs::path& from, const fs::path& to, std::string& error) {
  fs::path tmp = to;
  tmp += ".tmp";
  std::error_code ec;
  fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    error = ec.message();
    fs::remove(tmp, ec);
    return false;
  }
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CLOEXEC);
  bool ok = fd >= 0 && ::fsync(fd) == 0;
  if (!ok) error = std::strerror(errno);
  if (fd >= 0) ::close(fd);
  if (ok && ::rename(tmp.c_str(), to.c_str()) != 0) {
    ok = false;
    error = std::strerror(errno);
  }
  if (!ok) ::unlink(tmp.c_str());
  return ok && SyncDir(to.parent_path().empty() ? fs::path(".") : to.parent_path(), false, error);
}
}  // namespace

bool Storage::KeepBadCopy(const fs::path& file, const std::string* seen) {
  int slot = -1;
  for (int i = 0; i < kBadCopies && slot < 0; ++i)
    if (!OnDisk(BadName(file, i)) && !IsQueued(BadName(file, i))) slot = i;
  std::error_code ec;
  if (slot < 0) {
    // All taken: the oldest goes, the rest move down one.
    fs::remove(BadName(file, 0), ec);
    for (int i = 1; i < kBadCopies && !ec; ++i) fs::rename(BadName(file, i), BadName(file, i - 1), ec);
    if (ec) {
      log::Error("STORAGE: cannot keep a copy of damaged {}: {}", file.string(), ec.message());
      return false;
    }
    slot = kBadCopies - 1;
  }
  fs::path bad = BadName(file, slot);
  std::string error;
  bool ok;
  if (seen) {
    ok = WriteAtomic(bad, *seen);
    if (!ok) error = "the copy could not be written";
  } else if (IsQueued(file)) {
    auto r = Load(file);
    ok = WriteAtomic(bad, r.bytes);
    if (!ok) error = "the copy could not be written";
  } else {
    ok = CopyOnDisk(file, bad, error);
  }
  if (!ok) {
    log::Error("STORAGE: cannot keep a copy of damaged {}: {}", file.string(), error);
    return false;
  }
  log::Warn("STORAGE: damaged file {} kept as {}", file.string(), bad.string());
  return true;
}

void Storage::Hold(const fs::path& file) {
  Writer& w = W();
  std::lock_guard lock(w.sync->m);
  w.held.insert(Key(file));
}

bool Storage::IsHeld(const fs::path& file) {
  Writer& w = W();
  std::lock_guard lock(w.sync->m);
  return w.held.count(Key(file)) > 0;
}

Storage::Batch::Batch() {
  Writer& w = W();
  std::lock_guard lock(w.sync->m);
  ++w.batchDepth;
}

Storage::Batch::~Batch() {
  Writer& w = W();
  std::lock_guard lock(w.sync->m);
  if (--w.batchDepth == 0) w.sync->wake.notify_all();
}

}  // namespace engine
