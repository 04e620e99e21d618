#include "engine/storage/Storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path g_root;
}

fs::path Storage::DefaultRoot() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "pairfall";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/pairfall";
  return fs::current_path() / "pairfall-data";
}

void Storage::SetRoot(const fs::path& dir) {
  g_root = dir;
  std::error_code ec;
  fs::create_directories(g_root, ec);
  if (ec) log::Error("STORAGE: cannot create {}: {}", g_root.string(), ec.message());
}

const fs::path& Storage::Root() {
  if (g_root.empty()) SetRoot(DefaultRoot());
  return g_root;
}

fs::path Storage::Path(std::string_view relative) { return Root() / fs::path(relative); }

namespace {
int g_batchDepth = 0;
bool g_batchWrote = false;
}  // namespace

Storage::Batch::Batch() { ++g_batchDepth; }

Storage::Batch::~Batch() {
  if (--g_batchDepth > 0 || !g_batchWrote) return;
  g_batchWrote = false;
  int fd = ::open(Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) log::Warn("STORAGE: cannot sync {}: {}", Root().string(), std::strerror(errno));
  if (fd >= 0) ::close(fd);
}

bool Storage::WriteAtomic(const fs::path& file, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  fs::path tmp = file;
  tmp += ".tmp";
  // In a batch a file that does not exist yet is written in place: there is no old content to
  // keep, and the rename into a folder of hundreds of files was the dearest step of a start.
  bool direct = g_batchDepth > 0 && ::access(file.c_str(), F_OK) != 0;
  if (direct) tmp = file;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | (direct ? O_EXCL : O_TRUNC) | O_CLOEXEC, 0644);
  if (fd < 0) {
    log::Error("STORAGE: cannot write {}: {}", file.string(), std::strerror(errno));
    return false;
  }
  const char* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // In a batch the data may reach the disk after the rename (or after the new file's name); a
  // crash then leaves a damaged file, which its reader keeps as ".bad" and replaces by
  // defaults, as with any damaged file.
  if (ok && g_batchDepth > 0) g_batchWrote = true;
  else if (ok && ::fsync(fd) != 0) ok = false;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && !direct && ::rename(tmp.c_str(), file.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    log::Error("STORAGE: cannot write {}: {}", file.string(), std::strerror(err));
    ::unlink(tmp.c_str());
  }
  return ok;
}

std::optional<std::string> Storage::Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool Storage::KeepBadCopy(const fs::path& file) {
  fs::path bad = file;
  bad += ".bad";
  std::error_code ec;
  fs::copy_file(file, bad, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    log::Error("STORAGE: cannot keep a copy of damaged {}: {}", file.string(), ec.message());
    return false;
  }
  log::Warn("STORAGE: damaged file {} kept as {}", file.string(), bad.string());
  return true;
}

}  // namespace engine
