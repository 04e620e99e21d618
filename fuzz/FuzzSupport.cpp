/*
 * Gives the fuzz targets a private storage folder and the design tables as text. Setup comes
 * first: it points the storage at a new temporary folder, which later PutFile calls write into and
 * which is removed at process exit. DesignText reads the source tree directly and does not depend
 * on it.
 */
#include "FuzzSupport.h"

#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"

#ifndef PAIRFALL_SOURCE_DIR
#define PAIRFALL_SOURCE_DIR "."
#endif

namespace fuzz {

namespace fs = std::filesystem;

namespace {
fs::path g_root;
}

void Setup() {
  // A non-empty root doubles as the done flag, so targets can call this on every input.
  if (!g_root.empty()) return;
  engine::log::Init();
  spdlog::set_level(spdlog::level::off);
  std::error_code ec;
  std::string base = fs::is_directory("/dev/shm", ec) ? "/dev/shm" : fs::temp_directory_path().string();
  std::string tmpl = base + "/pairfall-fuzz-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) std::abort();
  g_root = buf.data();
  engine::Storage::SetRoot(g_root);
  engine::Resources::SetRoot(fs::path(PAIRFALL_SOURCE_DIR) / "assets");
  // The folder goes with the process.
  static struct Remove {
    ~Remove() {
      engine::Storage::Flush(std::chrono::milliseconds(500));
      std::error_code e;
      fs::remove_all(g_root, e);
    }
  } remove;
}

fs::path Root() { return g_root; }

void PutFile(std::string_view relative, std::string_view bytes) {
  engine::Storage::Write(engine::Storage::Path(relative), std::string(bytes));
}

std::string DesignText() {
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(fs::path(PAIRFALL_SOURCE_DIR) / "data/tables"))
    if (e.path().extension() == ".tsv") files.push_back(e.path());
  // Directory order is unspecified; sorting gives the same bundle on every run.
  std::sort(files.begin(), files.end());
  std::string plain;
  for (size_t i = 0; i < files.size(); ++i) {
    std::ifstream in(files[i], std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // Separators go only between tables: three files get two.
    if (i) plain += GameData::kSectionSeparator;
    plain += ss.str();
  }
  return plain;
}

}  // namespace fuzz
