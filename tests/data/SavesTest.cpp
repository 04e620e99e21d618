// Saves under faults: files the game cannot read, a killed game, SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/DataTestSupport.h"
#include "engine/app/App.h"
#include "engine/app/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

// Tests saving in two ways: within the process, by spoiling files and loading the design tables
// again, and across processes, by killing or signalling a child and reading what it left behind.
// Forked children report progress through a shared page, because ordinary memory is separate after
// a fork. The last test spawns the game binary and follows it through its log. Queued writes are
// flushed before a file is spoiled or a child is forked, so that the disk holds a known state.
extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
// Reads the file directly, without the flush that ReadText does, so it shows what another process
// really left. A missing file gives an empty string, which then fails to parse as JSON.
std::string OnDisk(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The steady clock is common to all processes on the machine, so a time noted in a child can be
// subtracted from one taken in the parent.
int64_t NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// Waits for a child at most limit; -1 when it is still running.
int WaitExit(pid_t pid, std::chrono::milliseconds limit, int& status) {
  auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    // With WNOHANG the call returns 0 while the child runs. Once it returns pid the child is
    // reaped and must not be waited for again.
    if (::waitpid(pid, &status, WNOHANG) == pid) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

// Parent and child see the same memory only if the page is mapped before the fork. Gives nullptr
// when mapping fails; the caller unmaps sizeof(T) bytes, and no destructor of T runs.
template <class T>
T* SharedPage() {
  void* p = ::mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : new (p) T();
}
}  // namespace

class SavesTest : public DataTest {};

// When a record can be neither read nor copied aside, play goes on with the bundle's row in memory
// and saving is refused for that row alone. Each case puts an obstacle in place, loads, tries to
// save, and checks that the obstacle is still there.
TEST_F(SavesTest, AProfileTheGameCannotReadIsNeverWrittenOver) {
  ASSERT_TRUE(LoadDesign());
  auto& gd = GameData::Instance();
  const int bundleStage = gd.profileList[0]->StageCount();
  const fs::path file = RecordFile("Profile_0");
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<bool()> unchanged;
  };
  const Case cases[] = {
      // As root every mode can be read; a directory in the file's place cannot.
      {"a directory in its place",
       [&] {
         fs::remove(file);
         fs::create_directories(file / "progress");
       },
       [&] { return fs::is_directory(file / "progress"); }},
      {"a FIFO in its place",
       [&] {
         // The previous case left a directory with contents, which plain remove would refuse.
         // Opening a FIFO for reading normally blocks until a writer comes, so a loader that
         // opened it without looking would hang the start.
         fs::remove_all(file);
         ::mkfifo(file.c_str(), 0644);
       },
       [&] { return fs::is_fifo(file); }},
      // Damaged, and no copy can be kept: five copies that cannot be moved.
      {"damaged with no room for a copy",
       [&] {
         fs::remove_all(file);
         // Readable but cut off, so it does not parse and the loader has to try for a copy.
         WriteText(file, "{\"stageCount\":");
         // Takes every copy name, .bad, then .bad.1 and so on, with a directory that is not empty,
         // so no file can be renamed onto it.
         for (int i = 0; i < engine::Storage::kBadCopies; ++i)
           fs::create_directories(file.string() + (i ? ".bad." + std::to_string(i) : ".bad") + "/full");
       },
       [&] { return OnDisk(file) == "{\"stageCount\":"; }},
  };
  for (auto& c : cases) {
    gd.Clear();
    ASSERT_TRUE(engine::Storage::Flush());  // queued bytes would stand for the file
    c.make();
    engine::log::Capture cap;
    ASSERT_TRUE(LoadDesign()) << c.what;  // play goes on
    EXPECT_EQ(gd.profileList[0]->StageCount(), bundleStage) << c.what;
    // Which of the two messages appears depends on the case, so the sum is checked: one of them,
    // once.
    EXPECT_EQ(cap.Count(file.string() + " cannot be read") + cap.Count(file.string() + " could not be copied"), 1)
        << c.what;
    EXPECT_EQ(cap.Count("the file is left as it is"), 1) << c.what;
    // Counted after loading and compared again after the refused save, to show that saving adds no
    // further line about this file.
    int lines = cap.Count(file.string());
    EXPECT_FALSE(gd.profileList[0]->SetCoin(5)) << c.what;  // not saved, and says so
    EXPECT_EQ(gd.profileList[0]->Coin(), 5) << c.what;      // but kept in memory
    // The refused change must not sit in the queue, where a write onto the directory would fail
    // and make Flush return false.
    EXPECT_TRUE(engine::Storage::Flush()) << c.what;
    EXPECT_TRUE(c.unchanged()) << c.what;
    EXPECT_EQ(cap.Count(file.string()), lines) << c.what;  // logged once, at the start
    EXPECT_NE(ReadText(RecordFile("Team_0")).find("teamNames"), std::string::npos) << c.what;  // the rest saves
  }
  fs::remove(file);
}

TEST_F(SavesTest, ATooLargeProfileIsCopiedAsideUnreadAndReplaced) {
  ASSERT_TRUE(LoadDesign());
  auto& gd = GameData::Instance();
  gd.Clear();
  const fs::path file = RecordFile("Profile_0");
  ReadText(file);  // flushes
  // Grows the file to exactly the limit, so a size equal to kMaxFileBytes already counts as too
  // large.
  fs::resize_file(file, engine::Storage::kMaxFileBytes);
  engine::log::Capture cap;
  ASSERT_TRUE(LoadDesign());
  EXPECT_TRUE(cap.Contains("RECORD: " + file.string() + " is " + std::to_string(engine::Storage::kMaxFileBytes)));
  EXPECT_EQ(fs::file_size(file.string() + ".bad"), engine::Storage::kMaxFileBytes);
  // Unlike a file that could not be copied, this one has its copy aside, so saving the row works
  // again.
  EXPECT_TRUE(gd.profileList[0]->SetCoin(8));
  auto j = nlohmann::json::parse(ReadText(file), nullptr, false);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["coin"], 8);
}

// A crash loses at most the last tenth of a second and never leaves a damaged record.
TEST_F(SavesTest, AKilledGameLosesAtMostATenthOfASecondOfChanges) {
  // On tmpfs when there is one: the bound is the writer's; how long a busy disk takes to sync
  // is measured in bench/data_gamedata.cpp.
  fs::path dir = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") / ("pairfall-kill-" + std::to_string(::getpid()))
                                              : storage / "kill";
  fs::remove_all(dir);
  engine::Storage::SetRoot(dir);
  ASSERT_TRUE(LoadDesign());
  ASSERT_TRUE(engine::Storage::Flush());
  // At 200 microseconds or more a step, 20000 values last about four seconds, far beyond the kill
  // after 300 to 374 ms, so the child never finishes by itself.
  constexpr int kValues = 20000;
  struct Shared {
    std::atomic<int> last{0};
    std::atomic<int64_t> setAt[kValues];
  };
  Shared* shared = SharedPage<Shared>();
  ASSERT_NE(shared, nullptr);
  for (int round = 0; round < 3; ++round) {
    // Cleared before the fork, so times and values from the previous round cannot be taken for
    // this one's.
    shared->last = 0;
    for (auto& t : shared->setAt) t = 0;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto& p = *GameData::Instance().profileList[0];
      for (int v = 1; v < kValues; ++v) {
        // Time and value are noted before SetCoin. Any coin found on disk then has its time, and
        // last is never behind it.
        shared->setAt[v] = NowNs();
        shared->last = v;
        p.SetCoin(v);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      ::_exit(0);
    }
    // Waits of 300, 337 and 374 ms let the kill fall at different points of the writer's work.
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + 37 * round));
    int64_t killedAt = NowNs();
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(WaitExit(pid, std::chrono::seconds(5), status), 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto j = nlohmann::json::parse(OnDisk(dir / "json/Profile_0"), nullptr, false);
    ASSERT_TRUE(j.is_object() && j.contains("coin") && j["coin"].is_number_integer()) << "round " << round;
    int v = j["coin"];
    ASSERT_GE(v, 1) << "round " << round;
    ASSERT_LE(v, shared->last.load()) << "round " << round;
    // The age of the newest saved value is the span of lost changes: if the coin on disk was set
    // 60 ms before the kill, 60 ms of play are gone.
    double lostMs = static_cast<double>(killedAt - shared->setAt[v].load()) / 1e6;
    EXPECT_LE(lostMs, 100.0) << "round " << round << ": coin " << v << " of " << shared->last.load();
    for (auto& e : fs::directory_iterator(dir / "json"))
      EXPECT_NE(e.path().extension(), ".bad") << e.path();
  }
  ::munmap(shared, sizeof(Shared));
  // The root goes back to the fixture's folder before this one is deleted, so later saves do not
  // go to a removed directory.
  engine::Storage::SetRoot(storage);
  fs::remove_all(dir);
}

TEST_F(SavesTest, SigtermSavesTheLastChangeAndExitsZeroWithinASecond) {
  ASSERT_TRUE(LoadDesign());
  ASSERT_TRUE(engine::Storage::Flush());
  struct Shared {
    std::atomic<int> last{0};
  };
  Shared* shared = SharedPage<Shared>();
  ASSERT_NE(shared, nullptr);
  for (bool stuck : {false, true}) {  // stuck: the frame thread never comes back to the loop
    shared->last = 0;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // A fork carries over only the calling thread, so the child shuts down the inherited app and
      // starts its own.
      engine::App::Shutdown();
      if (!engine::App::Init(options)) ::_exit(9);
      auto& p = *GameData::Instance().profileList[0];
      // Changes the coin at the end of each frame and publishes the value only after SetCoin, so a
      // number the parent sees has already been handed over for saving. In the stuck round the
      // hook stays in its loop from 30 on.
      engine::FrameHooks::AddEndOfFrame([&] {
        int v = shared->last + 1;
        p.SetCoin(v);
        shared->last = v;
        while (stuck && v >= 30) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      });
      // Run returns only in the round that is not stuck; in the other, the zero exit code has to
      // come without the frame thread's help. Leaving by _exit skips the exit handlers inherited
      // from the test runner.
      int code = engine::App::Run();
      engine::App::Shutdown();
      ::_exit(code);
    }
    while (shared->last < 30) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(WaitExit(pid, std::chrono::seconds(1), status), 0) << "still running a second after SIGTERM";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << stuck;
    auto j = nlohmann::json::parse(OnDisk(RecordFile("Profile_0")), nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["coin"], shared->last.load()) << stuck;  // the very last change
  }
  ::munmap(shared, sizeof(Shared));
}

// The real game, during a level.
TEST(SignalTest, SigtermDuringALevelSavesAndExitsZeroWithinASecond) {
  // The game is looked for beside the test's own executable, whatever the working directory is.
  fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "pairfall";
  ASSERT_TRUE(fs::exists(game)) << game << ": build the game first";
  fs::path dir = MakeTempDir("sigterm");
  fs::path err = dir / "stderr.txt";
  std::vector<std::string> args = {game.string(), "--headless", "--offline", "--seed", "1",
                                   "--play-level", "5", "--storage", (dir / "store").string()};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
  // list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  // The caller's log level is dropped before the test's own is added, so the variable appears once
  // and the awaited log lines do not depend on the caller's setting.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "PAIRFALL_LOG_LEVEL=", 19) != 0) env.emplace_back(*e);
  env.emplace_back("PAIRFALL_LOG_LEVEL=info");
  // Taken only once env is complete, because a growing vector may move its strings.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, game.c_str(), &fa, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&fa);

  auto until = Clock::now() + std::chrono::seconds(60);
  while (OnDisk(err).find("MATCH: play starts") == std::string::npos && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_NE(OnDisk(err).find("MATCH: play starts"), std::string::npos) << OnDisk(err);
  auto sent = Clock::now();
  ::kill(pid, SIGTERM);
  int status = 0;
  // Waits longer than the usual bound of one second, so a slow exit is reported with its measured
  // time.
  int waited = WaitExit(pid, std::chrono::seconds(3), status);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
  // Ends and reaps a child that is still running before the assertion below leaves the test.
  if (waited != 0) ::kill(pid, SIGKILL), ::waitpid(pid, &status, 0);
  ASSERT_EQ(waited, 0) << "still running 3 s after SIGTERM";
#ifdef PAIRFALL_SANITIZED
  const double bound = 3000.0;  // the leak scan at exit comes on top of the game's own second
#else
  const double bound = 1000.0;
#endif
  EXPECT_LT(ms, bound);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(OnDisk(err).find("APP: SIGTERM received; saving and quitting"), std::string::npos);
  int records = 0;
  for (auto& e : fs::directory_iterator(dir / "store/json")) {
    // A leftover .tmp would be a write broken off before it replaced its record.
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
    EXPECT_TRUE(nlohmann::json::parse(OnDisk(e.path()), nullptr, false).is_object()) << e.path();
    ++records;
  }
  // Keeps the loop above from passing on an empty or nearly empty folder.
  EXPECT_GT(records, 500);
  EXPECT_TRUE(fs::exists(dir / "store/json/Profile_0"));
  auto settings = nlohmann::json::parse(OnDisk(dir / "store/settings.json"), nullptr, false);
  ASSERT_TRUE(settings.is_object());
  // The storage folder is new, so this is the first start; it also shows that the settings reached
  // the disk, not just the records.
  EXPECT_EQ(settings["boot_up_times"], 1);
  fs::remove_all(dir);
}
