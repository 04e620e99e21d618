// Frame times while the 16 table refreshes arrive from pairfall-devserver: the frame loop of a
// headless game paced at 60 frames a second, the refreshes started by the data layer through
// the game's own server client, every refresh body valid (the current rows), Players.json
// padded to --big-mb MB with rows past the table's end. Prints the longest frame and the
// largest gap between the starts of two frames, from the first request until every table's
// row-0 record file has been rewritten.
//   build/bench_data_refresh_frames [--big-mb 15] [--devserver build/pairfall-devserver]
//                                   [--storage-in /dev/shm]
// PAIRFALL_BENCH_VERBOSE=1 also lists every frame longer than 20 ms.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "data/GameData.h"
#include "engine/app/App.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/storage/Storage.h"
#include "app/Wiring.h"
#include "support/DesignTables.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

#define PAIRFALL_REFRESHED(X)                                                                    \
  X(Team, team) X(Players, players) X(StageData, stageData) X(TeamRankTop, teamRankTop)          \
  X(AskLives, askLives) X(TeamMember, teamMember) X(PlayerTop, playerTop)                        \
  X(TeamRankTopCountry, teamRankTopCountry) X(NotificationData, notificationData)                \
  X(TeamTournament, teamTournament) X(PlayerTopCountry, playerTopCountry)                        \
  X(PlayersCountry, playersCountry) X(RankTeamMember, rankTeamMember) X(RankTeam, rankTeam)      \
  X(TeamRank, teamRank) X(GlobalConfigData, globalConfigData)

struct Table {
  std::string file;     // refresh file name
  std::string body;     // what the server serves
  fs::path record;      // row 0's record file, rewritten when the refresh is applied
};

std::string KeyText(int id) { return std::to_string(id); }
std::string KeyText(const std::string& id) { return id; }

std::vector<Table> MakeBodies(double bigMb) {
  std::vector<Table> out;
  auto& gd = GameData::Instance();
#define PAIRFALL_BODY(R, f)                                                                       \
  out.push_back({#R ".json", R##Manager::SerializeObject(),                                       \
                 engine::Storage::Root() / "json" / (std::string(#R "_") + KeyText(gd.f##List[0]->id))});
  PAIRFALL_REFRESHED(PAIRFALL_BODY)
#undef PAIRFALL_BODY
  for (auto& t : out) {
    if (t.file != "Players.json") continue;
    auto j = nlohmann::json::parse(t.body);
    size_t target = static_cast<size_t>(bigMb * 1024 * 1024);
    std::string row = ",{\"PlayerName\":\"Padding player name 0000000\",\"PlayerLever\":123}";
    t.body.pop_back();  // ']'
    while (t.body.size() + row.size() < target) t.body += row;
    t.body += "]";
  }
  return out;
}

struct Server {
  pid_t pid = -1;
  int port = 0;
};

Server StartDevserver(const fs::path& exe, const fs::path& tables) {
  int fds[2];
  Server s;
  if (::pipe(fds) != 0) return s;
  s.pid = ::fork();
  if (s.pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::execl(exe.c_str(), exe.c_str(), "--port", "0", "--tables", tables.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::close(fds[1]);
  std::string line;
  char c;
  while (::read(fds[0], &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    auto at = line.find("127.0.0.1:");
    if (at != std::string::npos) {
      s.port = std::atoi(line.c_str() + at + 10);
      break;
    }
    line.clear();
  }
  // Keep draining the server's request lines so it never blocks on a full pipe.
  std::thread([fd = fds[0]] {
    char buf[4096];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
    ::close(fd);
  }).detach();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  double bigMb = 15;
  fs::path base;  // --storage-in DIR: the storage folder's parent (e.g. /dev/shm: no disk)
  fs::path devserver = fs::path(argv[0]).parent_path() / "pairfall-devserver";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--big-mb")) bigMb = std::atof(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--devserver")) devserver = argv[i + 1];
    else if (!std::strcmp(argv[i], "--storage-in")) base = argv[i + 1];
  }
  fs::path storage = base.empty() ? MakeTempDir("bench-refresh") : base / ("pairfall-bench-refresh-" + std::to_string(::getpid()));
  fs::remove_all(storage);
  fs::create_directories(storage);
  engine::AppOptions o;
  o.headless = true;
  o.fixedDt = 1.0 / 60.0;
  o.storage = storage;
  o.seed = 1;
  o.assets = SourceDir() / "assets";
  if (!engine::App::Init(o)) return 1;
  WireGame();  // the table fetch goes through the seam, as in the game
  spdlog::set_level(spdlog::level::warn);

  auto& gd = GameData::Instance();
  if (!gd.InitFromPlainText(DesignPlainText(), false)) return 1;
  auto tables = MakeBodies(bigMb);
  fs::path dir = storage / "served";
  fs::create_directories(dir);
  size_t bytes = 0;
  for (auto& t : tables) {
    std::ofstream(dir / t.file, std::ios::binary) << t.body;
    bytes += t.body.size();
  }
  Server server = StartDevserver(devserver, dir);
  if (server.port <= 0) {
    std::fprintf(stderr, "cannot start %s\n", devserver.c_str());
    return 1;
  }
  engine::Config::Set("server_table_url", "http://127.0.0.1:" + std::to_string(server.port) + "/tables/");

  // The refreshes as a start asks them: tables built (record files read), then the 16 requests.
  gd.Clear();
  if (!gd.InitFromPlainText(DesignPlainText(), false)) return 1;
  auto since = fs::file_time_type::clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  gd.StartRefreshes();
  auto budget = std::chrono::duration<double>(1.0 / 60.0);
  double longest = 0, widest = 0;
  std::vector<double> steps;
  auto allApplied = [&] {
    std::error_code ec;
    for (auto& t : tables)
      if (fs::last_write_time(t.record, ec) <= since || ec) return false;
    return true;
  };
  const bool verbose = std::getenv("PAIRFALL_BENCH_VERBOSE") != nullptr;
  auto begin = Clock::now(), lastStart = begin;
  int after = -1;
  while (std::chrono::duration<double>(Clock::now() - begin).count() < 60 && after != 0) {
    auto start = Clock::now();
    widest = std::max(widest, std::chrono::duration<double>(start - lastStart).count());
    lastStart = start;
    double http = 0;
    if (verbose) {  // the network's share, polled just before the frame's own poll
      auto h0 = Clock::now();
      engine::net::Http::Poll();
      http = std::chrono::duration<double>(Clock::now() - h0).count();
    }
    engine::App::Step();
    double spent = std::chrono::duration<double>(Clock::now() - start).count();
    steps.push_back(spent);
    if (verbose && spent > 0.02)
      std::printf("frame %zu: %.1f ms (HTTP poll %.1f ms, %d transfers)\n", steps.size(), spent * 1000, http * 1000,
                  engine::net::Http::InFlight());
    longest = std::max(longest, spent);
    if (after < 0 && allApplied()) after = 30;  // and half a second more
    else if (after > 0) --after;
    auto used = Clock::now() - start;
    if (used < budget) std::this_thread::sleep_for(budget - used);
  }
  double total = std::chrono::duration<double>(Clock::now() - begin).count();
  std::sort(steps.begin(), steps.end());
  ::kill(server.pid, SIGTERM);
  ::waitpid(server.pid, nullptr, 0);
  std::printf("refresh of %zu tables, %.1f MB served (Players.json %.1f MB)\n", tables.size(), bytes / 1048576.0,
              bigMb);
  std::printf("all applied: %s after %.2f s, %zu frames\n", after == 0 ? "yes" : "NO", total, steps.size());
  std::printf("longest frame %.1f ms, median %.2f ms, largest gap between frame starts %.1f ms\n", longest * 1000,
              steps.empty() ? 0 : steps[steps.size() / 2] * 1000, widest * 1000);
  engine::App::Shutdown();
  fs::remove_all(storage);
  return after == 0 ? 0 : 1;
}
