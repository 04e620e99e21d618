// The layer rule, checked: every #include in src/ points to the file's own layer or one
// below it, and no SDL header is included outside src/engine. Known exceptions sit in an
// allow-list, each with its reason and the issue that removes it; an entry that no longer
// matches anything is an error too, so the list only ever shrinks.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One broken rule at one place. include stays empty when the file itself is the problem, and such
// a finding cannot be excused by the allow-list.
struct Finding {
  std::string file;     // relative to the tree, e.g. src/match/Item.cpp
  int line = 0;
  std::string include;  // as written between the quotes or brackets
  std::string what;
};

// One excused include. used is set when a finding matches; entries still unused at the end are
// reported with their line.
struct AllowEntry {
  int line = 0;
  std::string file, include, reason, issue;
  bool used = false;
};

// Stripping "\r" makes lists with Windows line ends read like others. Text of nothing but blanks
// gives an empty string.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Empty pieces in the middle are kept, but one after the last separator is not: "a||b" gives three
// pieces, "a|b|" two, and an empty string none. The allow-list's count of three parts depends on
// that.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string item;
  while (std::getline(ss, item, sep)) out.push_back(Trim(item));
  return out;
}

// The layer of a path below src/ (e.g. "home/state/Global.h"): the longest layer folder it
// sits in, so home/state wins over home.
std::optional<size_t> LayerOf(const std::string& path, const std::vector<std::string>& layers) {
  std::optional<size_t> best;
  for (size_t i = 0; i < layers.size(); ++i) {
    const std::string& l = layers[i];
    // The slash after the prefix is what makes it a folder: "homepage/X.h" is not in "home". The
    // length test comes first so that reading the character after the prefix stays in range.
    if (path.size() > l.size() && path.compare(0, l.size(), l) == 0 && path[l.size()] == '/') {
      if (!best || l.size() > layers[*best].size()) best = i;
    }
  }
  return best;
}

// Matches by prefix, with or without the SDL2 folder: "SDL2/SDL_image.h" and "SDL.h" both count,
// and so would any header whose path begins with SDL.
bool IsSdlHeader(const std::string& inc) {
  std::string name = inc.rfind("SDL2/", 0) == 0 ? inc.substr(5) : inc;
  return name.rfind("SDL", 0) == 0;
}

// Files with other extensions are not scanned. The comparison is case-sensitive.
bool IsSource(const fs::path& p) {
  static const std::vector<std::string> kExt = {".h", ".hpp", ".inl", ".cpp", ".cc"};
  return std::find(kExt.begin(), kExt.end(), p.extension().string()) != kExt.end();
}

// "file include | reason | issue"; '#' starts a comment line.
bool ReadAllowList(const fs::path& path, std::vector<AllowEntry>& out, std::vector<std::string>& errors) {
  std::ifstream in(path);
  if (!in) {
    // main ignores the returned bool; this entry in errors is what makes the run fail.
    errors.push_back(path.string() + ": cannot read the allow-list");
    return false;
  }
  std::string text;
  int n = 0;
  while (std::getline(in, text)) {
    // Counts blank and comment lines too, so reported numbers match the file.
    ++n;
    std::string t = Trim(text);
    if (t.empty() || t[0] == '#') continue;
    auto parts = Split(t, '|');
    // Trimmed text that is not empty always gives at least one part. The two paths are split at
    // whitespace, so neither can contain a space.
    std::istringstream head(parts[0]);
    AllowEntry e;
    e.line = n;
    head >> e.file >> e.include;
    // With any other number of parts, reason and issue stay empty and the check below rejects the
    // line. A "|" within the reason therefore breaks an entry.
    if (parts.size() == 3) {
      e.reason = parts[1];
      e.issue = parts[2];
    }
    if (e.file.empty() || e.include.empty() || e.reason.empty() || e.issue.empty()) {
      errors.push_back(path.string() + ":" + std::to_string(n) +
                       ": an entry is \"file include | reason | issue that removes it\"");
      continue;
    }
    out.push_back(e);
  }
  return true;
}

}  // namespace

// Exit code 2 means the check could not run, 1 that it found something, 0 that the tree and the
// allow-list agree.
int main(int argc, char** argv) {
  CLI::App cli{"Checks that includes in src/ only go down the layers and that SDL stays in the engine."};
  std::string root;
  std::string layerText;
  std::string allowPath;
  cli.add_option("root", root, "The tree to check (the folder holding src/)")->required();
  cli.add_option("--layers", layerText, "The layers bottom up, comma- or semicolon-separated")->required();
  cli.add_option("--allow", allowPath, "The allow-list of known exceptions");
  CLI11_PARSE(cli, argc, argv);

  // Semicolons are how CMake writes lists, so a build can pass its list unchanged.
  std::replace(layerText.begin(), layerText.end(), ';', ',');
  std::vector<std::string> layers;
  for (auto& l : Split(layerText, ','))
    if (!l.empty()) layers.push_back(l);
  // A layer's position is its rank, and the SDL rule compares with the name "engine", so that name
  // must exist and be lowest.
  if (layers.empty() || layers.front() != "engine") {
    std::cerr << "layers: the layer list must start with engine\n";
    return 2;
  }
  fs::path src = fs::path(root) / "src";
  if (!fs::is_directory(src)) {
    std::cerr << "layers: no folder " << src.string() << "\n";
    return 2;
  }

  // Paths are kept relative to src/ with forward slashes, the form LayerOf and the allow-list
  // compare against.
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(src))
    if (e.is_regular_file() && IsSource(e.path())) files.push_back(fs::relative(e.path(), src).generic_string());
  // Directory iteration has no set order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());

  // Group 1 is the opening quote or bracket, group 2 the path. The anchor skips an include behind
  // "//", while blanks around "#" are accepted.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Finding> findings;
  for (const std::string& rel : files) {
    const std::string shown = "src/" + rel;
    // A file outside every layer gets a single finding, and its includes are not read, as there is
    // no rank to compare them with.
    std::optional<size_t> own = LayerOf(rel, layers);
    if (!own) {
      findings.push_back({shown, 1, "", "is in no layer (a folder of src/ the build does not know)"});
      continue;
    }
    std::ifstream in(src / rel);
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      std::smatch m;
      if (!std::regex_search(text, m, kInclude)) continue;
      const std::string inc = m[2];
      // Tested before the quote check, so both <SDL.h> and "SDL.h" are caught.
      if (IsSdlHeader(inc)) {
        if (layers[*own] != "engine")
          findings.push_back({shown, n, inc, "SDL header outside src/engine (" + inc + ")"});
        continue;
      }
      if (m[1] != "\"") continue;
      // The include is read as a path from src/. With layers engine, home, a file in engine (0)
      // including "home/X.h" (1) is a finding, the reverse is not. A path in no layer, such as a
      // bare "Item.h", passes.
      std::optional<size_t> target = LayerOf(inc, layers);
      if (target && *target > *own)
        findings.push_back({shown, n, inc,
                            "upward include: " + layers[*own] + " must not include " + layers[*target] + " (" + inc + ")"});
    }
  }

  std::vector<std::string> errors;
  std::vector<AllowEntry> allow;
  if (!allowPath.empty()) ReadAllowList(allowPath, allow, errors);

  int failed = 0, allowed = 0;
  for (const Finding& f : findings) {
    // Lines are not compared, so an entry survives edits above the include. Only the first match
    // is marked used, so a duplicate entry ends up reported as stale.
    auto it = std::find_if(allow.begin(), allow.end(),
                           [&](const AllowEntry& a) { return a.file == f.file && a.include == f.include; });
    if (it != allow.end() && !f.include.empty()) {
      it->used = true;
      ++allowed;
      std::cout << f.file << ":" << f.line << ": allowed until " << it->issue << ": " << it->reason << "\n";
      continue;
    }
    ++failed;
    std::cout << f.file << ":" << f.line << ": " << f.what << "\n";
  }
  // Runs after all findings are handled, since only then is used final.
  for (const AllowEntry& a : allow)
    if (!a.used)
      errors.push_back(allowPath + ":" + std::to_string(a.line) + ": stale entry (" + a.file + " no longer includes " +
                       a.include + "); remove it");
  for (const std::string& e : errors) std::cout << e << "\n";

  // Allowed findings do not fail the run, but a problem in the allow-list does, even when no
  // include breaks the order.
  if (failed || !errors.empty()) {
    std::cout << "layers: " << failed << " include(s) against the layer order, " << errors.size()
              << " allow-list problem(s)\n";
    return 1;
  }
  std::cout << "layers: " << files.size() << " files, every include goes down the layers"
            << (allowed ? " (" + std::to_string(allowed) + " allowed)" : std::string()) << "\n";
  return 0;
}
