// pairfall-bundle: builds the enciphered table bundle from the TSV sources, and deciphers or
// checks a built bundle.
//   pairfall-bundle build data/tables assets/GameData/TableData/gamedata
//   pairfall-bundle decrypt assets/GameData/TableData/gamedata [OUT]
//   pairfall-bundle verify assets/GameData/TableData/gamedata
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "data/GameData.h"
#include "engine/app/App.h"
#include "engine/core/Config.h"
#include "engine/net/Crypto.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"

namespace fs = std::filesystem;

namespace {

// The table list is expanded with a macro that turns each record type into a string, so a name's
// position follows the order of that list. Build and Verify use the position as the section
// number.
const char* kSectionNames[GameData::kSectionCount] = {
#define PAIRFALL_NAME(i, R, f, file) #R,
    PAIRFALL_TABLES(PAIRFALL_NAME)
#undef PAIRFALL_NAME
};

std::optional<std::string> ReadFile(const fs::path& p) { return engine::Storage::Read(p); }

// An error while creating the folder is not reported here; the result is that of the write alone.
bool WriteFile(const fs::path& p, const std::string& bytes) {
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  return engine::Storage::WriteAtomic(p, bytes);
}

// Counts the lines that hold more than white space, so "a\n\nb\n" gives 2. The empty piece after a
// final line feed counts as blank, and a last line without one is still included.
int CountRows(std::string_view section) {
  int n = 0;
  size_t start = 0;
  while (start <= section.size()) {
    size_t lf = section.find('\n', start);
    auto piece = section.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    // The cast is needed because isspace is undefined for negative values, which the bytes of
    // UTF-8 text can be where char is signed.
    bool blank = std::all_of(piece.begin(), piece.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if (!blank) ++n;
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return n;
}

// Joins the table files into one text, checks it, then enciphers and encodes it. The output is
// written last, so an error in any earlier step leaves an existing bundle untouched.
int Build(const fs::path& dir, const fs::path& out) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".tsv") files.push_back(e.path());
  if (ec) {
    std::cerr << "bundle: cannot list " << dir << ": " << ec.message() << "\n";
    return 1;
  }
  // A directory is listed in no particular order. Thanks to the two-digit prefix, sorting by path
  // puts the files in section order, which the name check below relies on.
  std::sort(files.begin(), files.end());
  if (files.size() != GameData::kSectionCount) {
    std::cerr << "bundle: " << dir << " holds " << files.size() << " .tsv files, needs " << GameData::kSectionCount
              << "\n";
    return 1;
  }
  std::string plain;
  for (size_t i = 0; i < files.size(); ++i) {
    // Number and record name must both match: a table list entry at index 3 expects "03_" plus its
    // name. A renamed or swapped file is thus caught before its rows end up in the wrong section.
    std::string expect = (i < 10 ? "0" : "") + std::to_string(i) + "_" + kSectionNames[i] + ".tsv";
    if (files[i].filename() != expect) {
      std::cerr << "bundle: section " << i << " must be " << expect << ", found " << files[i].filename() << "\n";
      return 1;
    }
    auto text = ReadFile(files[i]);
    if (!text) {
      std::cerr << "bundle: cannot read " << files[i] << "\n";
      return 1;
    }
    // The separator goes between sections and not after the last one, so no extra section appears
    // when the text is split again.
    if (i) plain += GameData::kSectionSeparator;
    plain += *text;
  }
  ParsedBundle parsed;
  std::string why;
  // The parsed tables serve as a check and are then discarded; what gets enciphered is the joined
  // text itself.
  if (!GameData::ParseBundle(plain, parsed, why)) {
    std::cerr << "bundle: the tables do not verify: " << why << "\n";
    return 1;
  }
  auto cipher = engine::crypto::Aes256EcbEncrypt(plain, GameData::DataKey());
  if (!cipher) {
    std::cerr << "bundle: the data key must be 32 bytes\n";
    return 1;
  }
  if (!WriteFile(out, engine::crypto::Base64Encode(*cipher))) return 1;
  std::cout << "bundle: wrote " << out.string() << " (" << files.size() << " sections)\n";
  return 0;
}

// Prints the reason for a failure itself, so callers just return 1 when they get nothing back.
std::optional<std::string> Decipher(const fs::path& in) {
  auto text = ReadFile(in);
  if (!text) {
    std::cerr << "bundle: cannot read " << in << "\n";
    return std::nullopt;
  }
  std::string why;
  auto plain = GameData::DecryptBundle(*text, why);
  if (!plain) std::cerr << "bundle: " << in.string() << ": " << why << "\n";
  return plain;
}

int Decrypt(const fs::path& in, const fs::path& out) {
  auto plain = Decipher(in);
  if (!plain) return 1;
  if (out.empty()) {
    // Writing by length keeps zero bytes intact and adds no line feed, so redirected output equals
    // the deciphered text.
    std::fwrite(plain->data(), 1, plain->size(), stdout);
    return 0;
  }
  return WriteFile(out, *plain) ? 0 : 1;
}

int Verify(const fs::path& in) {
  auto plain = Decipher(in);
  if (!plain) return 1;
  // The row counts are printed before the parse, so they are there to help find the bad section
  // when it fails. The loop stops at the shorter of the two counts, as a bundle may hold fewer or
  // more sections than there are names.
  auto sections = GameData::SplitSections(*plain);
  for (size_t i = 0; i < sections.size() && i < GameData::kSectionCount; ++i)
    std::printf("%2zu %-20s %5d rows\n", i, kSectionNames[i], CountRows(sections[i]));
  if (sections.size() > GameData::kSectionCount)
    std::printf("   %zu section(s) after 26 are ignored\n", sections.size() - GameData::kSectionCount);
  ParsedBundle parsed;
  std::string why;
  if (!GameData::ParseBundle(*plain, parsed, why)) {
    std::printf("FAILED: %s\n", why.c_str());
    return 1;
  }
  // The design rules work on the tables filled by ParseBundle, so they come second. Build does not
  // run them: a bundle can be built and still fail here.
  if (!GameData::CheckDesign(parsed, why)) {
    std::printf("FAILED: %s\n", why.c_str());
    return 1;
  }
  std::printf("OK: %d sections, every row parses, the cross-table and design rules hold\n", GameData::kSectionCount);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Builds, deciphers and checks the Pairfall table bundle"};
  // Exactly one subcommand is accepted. That lets the subcommands share the path variables, and it
  // lets the last line of main take verify as the remaining case.
  cli.require_subcommand(1);
  std::string assets;
  cli.add_option("--assets", assets, "Assets folder whose config/ holds the data key (default: found as the game does)");
  fs::path dir, in, out;
  auto* build = cli.add_subcommand("build", "Encipher the TSV sections of DIR into OUT");
  build->add_option("dir", dir, "Folder of the 27 NN_Record.tsv files")->required();
  build->add_option("out", out, "Bundle file to write")->required();
  auto* dec = cli.add_subcommand("decrypt", "Print (or write) the plain text of a bundle");
  dec->add_option("in", in, "Bundle file")->required();
  dec->add_option("out", out, "Plain text file (default: standard output)");
  auto* ver = cli.add_subcommand("verify", "Check a bundle: 27 sections, every row, the cross-table rules");
  ver->add_option("in", in, "Bundle file")->required();
  CLI11_PARSE(cli, argc, argv);

  // The assets root has to be set before the configuration is reloaded, and both must happen
  // before a command runs, because the data key comes from the config folder under that root.
  engine::Resources::SetRoot(engine::App::FindAssets(assets));
  engine::Config::Reload();
  if (*build) return Build(dir, out);
  if (*dec) return Decrypt(in, out);
  return Verify(in);
}
