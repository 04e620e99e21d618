/*
 * Finds asset files below one root directory and loads them as text, JSON or object trees. Loading
 * goes through Resolve, which checks the path and then probes the file name as given and with each
 * extension. LoadJson keeps parsed files in a cache that the template functions share, and
 * Instantiate hands the parsed tree to TemplateBuilder.
 */
#include "engine/resources/Resources.h"

#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path g_root = "assets";
std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> g_json;
}  // namespace

// The cache is emptied because its keys are paths relative to the root.
void Resources::SetRoot(const fs::path& dir) {
  g_root = dir;
  ClearCache();
}
const fs::path& Resources::Root() { return g_root; }

bool Resources::IsSafePath(std::string_view path) {
  // A leading backslash is refused even on platforms where it is not a separator.
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.find('\0') != std::string_view::npos) return false;
  fs::path p{std::string(path)};
  if (p.is_absolute() || p.has_root_name()) return false;
  // Compares whole path parts, so "a..b" passes and "a/../b" does not.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

namespace {
// A regular file under the size limit. A FIFO or device would block the loader; a huge file
// would be read whole into memory. Refusals are logged once per file.
bool Acceptable(const fs::path& file) {
  static std::set<std::string> logged;
  auto once = [&] { return logged.insert(file.string()).second; };
  std::error_code ec;
  auto st = fs::status(file, ec);
  // These two are refused without a log line, because Resolve probes several names and most misses
  // are normal.
  if (st.type() == fs::file_type::not_found || st.type() == fs::file_type::directory) return false;
  if (st.type() != fs::file_type::regular) {
    if (once()) log::Error("RESOURCES: {} is not a regular file; refused", file.string());
    return false;
  }
  auto size = fs::file_size(file, ec);
  if (!ec && size < Resources::kMaxFileBytes) return true;
  if (once()) {
    if (ec) log::Error("RESOURCES: cannot size {}: {}; refused", file.string(), ec.message());
    else log::Error("RESOURCES: {} is {} bytes, the limit is {}; refused", file.string(), size, Resources::kMaxFileBytes);
  }
  return false;
}
}  // namespace

std::optional<fs::path> Resources::Resolve(std::string_view path, const std::vector<std::string>& exts) {
  if (!IsSafePath(path)) {
    log::Error("RESOURCES: refused path \"{}\"", std::string(path));
    return std::nullopt;
  }
  fs::path base = g_root / fs::path(std::string(path));
  if (Acceptable(base)) return base;
  for (const auto& e : exts) {
    fs::path p = base;
    // Appends to the file name, so "View/A" becomes "View/A.json"; a dot already in the name is
    // kept.
    p += e;
    if (Acceptable(p)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = Resolve(path, {".txt", ".json", ".bytes"});
  if (!file) return std::nullopt;
  return Storage::Read(*file);
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
  // The key is the path as written, so "A" and "A.json" are parsed and cached separately. Failures
  // are not cached: the next call tries the file again.
  std::string key(path);
  if (auto it = g_json.find(key); it != g_json.end()) return it->second;
  auto file = Resolve(path, {".json"});
  if (!file) return nullptr;
  auto text = Storage::Read(*file);
  if (!text) {
    log::Error("RESOURCES: cannot read {}", file->string());
    return nullptr;
  }
  try {
    auto j = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
    g_json[key] = j;
    return j;
  } catch (const nlohmann::json::exception& e) {
    log::Error("RESOURCES: damaged JSON {}: {}", file->string(), e.what());
    return nullptr;
  }
}

std::shared_ptr<const nlohmann::json> Resources::LoadTemplate(std::string_view path) {
  auto j = LoadJson(path);
  if (j && !j->is_object()) {
    log::Error("TEMPLATE: {} is not a JSON object", std::string(path));
    return nullptr;
  }
  return j;
}

bool Resources::TemplateExists(std::string_view path) {
  // Checking the path first keeps a bad one quiet here; Resolve would log it.
  return IsSafePath(path) && Resolve(path, {".json"}).has_value();
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
  auto t = LoadTemplate(path);
  if (!t) {
    log::Error("TEMPLATE: cannot load \"{}\"", std::string(path));
    return nullptr;
  }
  // t shares ownership of the document, so it stays alive even if the cache is cleared during the
  // build.
  return TemplateBuilder::Build(*t, parent, std::string(path));
}

void Resources::ClearCache() { g_json.clear(); }

}  // namespace engine
