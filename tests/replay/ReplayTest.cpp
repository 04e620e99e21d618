// Replays: a recorded level played back by the game ends in the recorded state hash, and
// recording the playback writes the same script again.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

fs::path GameBinary() { return fs::read_symlink("/proc/self/exe").parent_path() / "pairfall"; }

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Runs the game headless and offline with args; returns its exit status, output in log.
int RunGame(const std::string& args, const fs::path& log) {
  // The whole log on the console: the checks below read its info lines.
  std::string cmd = "PAIRFALL_LOG_LEVEL=info " + GameBinary().string() + " --headless --offline " + args + " >" + log.string() + " 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string HashIn(const std::string& log) {
  auto at = log.rfind("state hash: ");
  return at == std::string::npos ? "" : log.substr(at + 12, 16);
}
}  // namespace

// A level won with a mismatch, a combo and the tip booster (scripts/record-golden records it).
TEST(ReplayTest, TheGoldenLevelEndsInItsStateHashAndRecordsTheSameScript) {
  fs::path golden = SourceDir() / "tests/replay/golden";
  fs::path dir = MakeTempDir("replay");
  std::string flags = Trim(ReadAll(golden / "level4.flags"));
  std::string args = flags + " --storage " + (dir / "storage").string() + " --script " +
                     (golden / "level4.json").string() + " --record " + (dir / "again.json").string();
  ASSERT_EQ(RunGame(args, dir / "run.log"), 0);
  std::string log = ReadAll(dir / "run.log");
  EXPECT_EQ(HashIn(log), Trim(ReadAll(golden / "level4.hash")))
      << "the replay ended elsewhere; if play was meant to change, run scripts/record-golden";
  for (const char* line : {"MATCH: level won", "MATCH: mismatch:", "HUD: tip booster used", "(x3 next)"})
    EXPECT_NE(log.find(line), std::string::npos) << line;

  auto events = [](const fs::path& p) { return nlohmann::json::parse(ReadAll(p))["events"]; };
  EXPECT_EQ(events(dir / "again.json"), events(golden / "level4.json"));
  fs::remove_all(dir);
}

// The same run twice: the same hash; without the first drag onto the tray: another.
TEST(ReplayTest, TheHashFollowsTheTouches) {
  fs::path golden = SourceDir() / "tests/replay/golden";
  fs::path dir = MakeTempDir("replay-touch");
  std::string flags = Trim(ReadAll(golden / "level4.flags"));
  // The first 400 frames of the golden level, and the same without its first drag.
  auto script = nlohmann::json::parse(ReadAll(golden / "level4.json"));
  nlohmann::json cut = nlohmann::json::array(), moved = nlohmann::json::array();
  int drag = 0;  // 0 before the first drag, 1 in it, 2 after
  for (auto& e : script["events"]) {
    if (e["frame"].get<int>() > 400) break;
    cut.push_back(e);
    if (drag == 0 && e.contains("down") && !e.contains("finger")) drag = 1;
    if (drag != 1) moved.push_back(e);
    if (drag == 1 && e.contains("up")) drag = 2;
  }
  cut.push_back({{"frame", 400}, {"end", true}});
  moved.push_back({{"frame", 400}, {"end", true}});
  std::ofstream(dir / "cut.json") << nlohmann::json{{"events", cut}}.dump();
  std::ofstream(dir / "moved.json") << nlohmann::json{{"events", moved}}.dump();
  std::vector<std::string> hashes;
  for (const char* name : {"cut", "cut", "moved"}) {
    fs::path storage = dir / (std::string(name) + std::to_string(hashes.size()));
    ASSERT_EQ(RunGame(flags + " --storage " + storage.string() + " --script " + (dir / name).string() + ".json",
                      dir / "run.log"),
              0);
    hashes.push_back(HashIn(ReadAll(dir / "run.log")));
    ASSERT_EQ(hashes.back().size(), 16u);
  }
  EXPECT_EQ(hashes[0], hashes[1]);
  EXPECT_NE(hashes[0], hashes[2]);
  fs::remove_all(dir);
}
