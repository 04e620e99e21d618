/*
 * Reads the .tsv files under data/tables unchanged and joins them into the one text that the
 * fixtures pass to InitFromPlainText.
 */
#include "support/DesignTables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/GameData.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;

std::vector<std::string> DesignSections() {
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(SourceDir() / "data/tables"))
    if (e.path().extension() == ".tsv") files.push_back(e.path());
  // Directory iteration has no fixed order; sorting keeps the joined text the same everywhere.
  std::sort(files.begin(), files.end());
  std::vector<std::string> out;
  for (auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    out.push_back(ss.str());
  }
  return out;
}

std::string JoinSections(const std::vector<std::string>& sections) {
  std::string plain;
  for (size_t i = 0; i < sections.size(); ++i) {
    // Only between sections: three sections get two separators.
    if (i) plain += GameData::kSectionSeparator;
    plain += sections[i];
  }
  return plain;
}

std::string DesignPlainText() { return JoinSections(DesignSections()); }
