/*
 * Drives settings, file storage and the random generator against real files in the fixture's
 * storage folder. Writes go through a queue that a background writer empties, so the tests compare
 * two views: Storage::Read, which sees queued bytes, and OnDisk, which sees only what has reached
 * the file. Failures are provoked with damaged contents, directories, a FIFO and oversized files,
 * and log::Capture counts the lines they cause. Where the writer must act by itself, WaitUntil
 * polls instead of flushing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/Random.h"
#include "engine/settings/Settings.h"
#include "engine/storage/Storage.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Reads with a plain stream and so bypasses the storage queue; a file that does not exist comes
// back as an empty string.
std::string OnDisk(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Polls every 5 ms on the steady clock, so a change of the system time cannot stretch or cut the
// wait.
bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!pred() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Asked once more after the loop, so a condition that came true during the last sleep still
  // counts.
  return pred();
}
}  // namespace

class StoreTest : public EngineTest {};

TEST_F(StoreTest, SettingsRoundTripThroughTheFile) {
  Settings::SetInt("sound", 0);
  Settings::SetFloat("volume", 0.25f);
  Settings::SetString("name", "Ana \"A\"");
  ASSERT_TRUE(Settings::Save());
  fs::path file = Settings::FilePath();
  // Closing and opening again makes the values come from the file, not from memory. The default of
  // 1 differs from the stored 0, so a lost key would show.
  Settings::Close();
  Settings::Open(file);
  EXPECT_EQ(Settings::GetInt("sound", 1), 0);
  EXPECT_FLOAT_EQ(Settings::GetFloat("volume"), 0.25f);
  EXPECT_EQ(Settings::GetString("name"), "Ana \"A\"");
  EXPECT_TRUE(Settings::HasKey("sound"));
  Settings::DeleteKey("sound");
  EXPECT_FALSE(Settings::HasKey("sound"));
  EXPECT_EQ(Settings::GetInt("sound", 1), 1);
}

TEST_F(StoreTest, DamagedSettingsFilesAreKeptAsNumberedCopiesAndDefaultsApply) {
  fs::path file = storage / "damaged.json";
  // A cut-off object, valid JSON that is not an object, and text that is not JSON at all.
  const char* bodies[] = {"{\"sound\": 0,", "[1,2]", "garbage"};
  for (const char* body : bodies) {
    std::ofstream(file, std::ios::trunc) << body;
    log::Capture cap;
    // Every Open meets a new damaged body and keeps it under the next free name: .bad, then
    // .bad.1, then .bad.2.
    Settings::Open(file);
    EXPECT_EQ(Settings::GetInt("sound", 1), 1) << body;
    EXPECT_TRUE(cap.Contains(file.string())) << body;
  }
  EXPECT_EQ(OnDisk(file.string() + ".bad"), bodies[0]);
  EXPECT_EQ(OnDisk(file.string() + ".bad.1"), bodies[1]);
  EXPECT_EQ(OnDisk(file.string() + ".bad.2"), bodies[2]);
  Settings::SetInt("sound", 0);
  EXPECT_TRUE(Settings::Save());
  EXPECT_TRUE(Storage::Flush());
  // Nothing of the damaged body survives: the file holds just the key set after it, indented by
  // two spaces and without a final newline.
  EXPECT_EQ(OnDisk(file), "{\n  \"sound\": 0\n}");
}

// Numbers the reader's type cannot hold read as the default; one past float range as well, and
// a number too large for JSON's own reader (1e999) makes a damaged file, not a crash.
TEST_F(StoreTest, OutOfRangeSettingsReadAsDefaults) {
  fs::path file = storage / "ranges.json";
  std::ofstream(file) << R"({"big": 77777777777777777777777777771, "wide": 9223372036854775807,
    "huge": 18446744073709551615, "low": -1e300, "ok": 42, "half": 2.5, "far": 1e300})";
  Settings::Open(file);
  // wide is 2^63 - 1 and huge is 2^64 - 1, which fit 64-bit integers but not an int; big is past
  // both, and low is far below the range.
  for (const char* key : {"big", "wide", "huge", "low"}) EXPECT_EQ(Settings::GetInt(key, 7), 7) << key;
  EXPECT_EQ(Settings::GetInt("ok", 7), 42);
  // The fraction is dropped, not a reason for the default: 2.5 reads as 2.
  EXPECT_EQ(Settings::GetInt("half", 7), 2);
  // 1e300 is a valid double but far above the largest float, about 3.4e38.
  EXPECT_EQ(Settings::GetFloat("far", 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("half"), 2.5f);
  std::ofstream(file, std::ios::trunc) << R"({"sound": 1e999})";
  log::Capture cap;
  Settings::Open(file);
  EXPECT_EQ(Settings::GetInt("sound", 1), 1);
  EXPECT_TRUE(cap.Contains("damaged settings file"));
}

// The game cannot read it (as root: a directory in its place): never written over.
TEST_F(StoreTest, AnUnreadableSettingsFileIsLeftAloneAndTheRunUsesDefaults) {
  fs::path file = storage / "unreadable.json";
  // The child folder keeps the directory from being empty, so neither a plain remove nor a rename
  // over it can succeed.
  fs::create_directories(file / "keep");
  log::Capture cap;
  Settings::Open(file);
  EXPECT_EQ(cap.Count(file.string()), 1);
  EXPECT_EQ(Settings::GetInt("sound", 1), 1);
  Settings::SetInt("sound", 0);
  EXPECT_EQ(Settings::GetInt("sound", 1), 0);  // in memory
  EXPECT_FALSE(Settings::Save());
  Storage::Flush();
  EXPECT_TRUE(fs::is_directory(file / "keep"));
  EXPECT_FALSE(fs::exists(file.string() + ".bad"));
  // Still the one line from Open: the failed Save and the flush name the file no further time.
  EXPECT_EQ(cap.Count(file.string()), 1);
  Settings::Close();
}

TEST_F(StoreTest, QueuedBytesAreReadBackAtOnceAndReachTheDiskThroughATemporary) {
  fs::path file = storage / "json/Profile_0";
  {
    // While the batch lives the file stays queued. The 51 writes to one path collapse into the
    // last, so a reader gets coin 50.
    Storage::Batch batch;
    for (int i = 0; i <= 50; ++i) ASSERT_TRUE(Storage::Write(file, "{\"coin\":" + std::to_string(i) + "}"));
    EXPECT_TRUE(Storage::IsQueued(file));
    EXPECT_EQ(*Storage::Read(file), "{\"coin\":50}");
    EXPECT_TRUE(Storage::Exists(file));
    // A damaged copy is of the bytes a reader sees, queued ones included.
    EXPECT_TRUE(Storage::KeepBadCopy(file));
    // The copy is on disk at once, although the file it was taken from is still queued.
    EXPECT_EQ(OnDisk(file.string() + ".bad"), "{\"coin\":50}");
  }
  // Within the writer's delay, without a flush.
  EXPECT_TRUE(WaitUntil([&] { return !Storage::IsQueued(file); }, std::chrono::seconds(2)));
  EXPECT_EQ(OnDisk(file), "{\"coin\":50}");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  ASSERT_TRUE(Storage::WriteAtomic(file, "{\"coin\":51}"));  // returns once on disk
  EXPECT_EQ(OnDisk(file), "{\"coin\":51}");
}

TEST_F(StoreTest, AFailedWriteIsLoggedOnceKeptQueuedAndTriedAgain) {
  // block makes the path impossible to write and unblock undoes it; both run on the same file
  // within a case.
  struct Case {
    const char* what;
    std::function<void(const fs::path& file)> block, unblock;
  };
  fs::path root = storage / "inner";
  const Case cases[] = {
      {"a directory in the file's place", [](const fs::path& f) {
         // The file must go before a directory can take its name; the child x keeps that directory
         // from being replaced as an empty one.
         fs::remove(f);
         fs::create_directories(f / "x");
       },
       [](const fs::path& f) { fs::remove_all(f); }},
      {"the storage folder gone", [&](const fs::path&) { fs::remove_all(root); },
       [&](const fs::path&) { fs::create_directories(root); }},
  };
  for (auto& c : cases) {
    // A folder of its own, since the second case deletes the whole root and must not take the
    // fixture's storage with it.
    Storage::SetRoot(root);
    fs::path file = root / "json/Profile_0";
    // Puts a good version on disk before the path is blocked, so the later failures come from the
    // block alone.
    ASSERT_TRUE(Storage::WriteAtomic(file, "old")) << c.what;
    c.block(file);
    log::Capture cap;
    // Succeeds although the path is blocked, because it only queues the bytes; the failure shows
    // in Flush.
    ASSERT_TRUE(Storage::Write(file, "new")) << c.what;
    EXPECT_FALSE(Storage::Flush()) << c.what;
    EXPECT_FALSE(Storage::Flush()) << c.what;
    // Returns false, yet its bytes replace the queued "new", which is why the read below gives
    // "newer".
    EXPECT_FALSE(Storage::WriteAtomic(file, "newer")) << c.what;
    // Two flushes and one direct write have failed by now, and the log still has a single line for
    // the file.
    EXPECT_EQ(cap.Count("STORAGE: cannot write " + file.string()), 1) << c.what;
    EXPECT_EQ(*Storage::Read(file), "newer") << c.what;
    EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << c.what;
    // In the second case only the root comes back; the json folder below it has to be made again
    // by the writer.
    c.unblock(file);
    // The writer tries again by itself.
    EXPECT_TRUE(WaitUntil([&] { return !Storage::IsQueued(file); }, std::chrono::seconds(5))) << c.what;
    EXPECT_EQ(OnDisk(file), "newer") << c.what;
    EXPECT_TRUE(cap.Contains("STORAGE: " + file.string() + " written after")) << c.what;
  }
  Storage::SetRoot(storage);
}

TEST_F(StoreTest, SixDamagedCopiesKeepTheNewestFive) {
  fs::path file = storage / "json/Team_0";
  for (int i = 1; i <= 6; ++i) {
    ASSERT_TRUE(Storage::WriteAtomic(file, "damaged " + std::to_string(i)));
    ASSERT_TRUE(Storage::KeepBadCopy(file));
  }
  // The sixth copy pushes out "damaged 1" and the others move down a name: .bad holds 2, .bad.1
  // holds 3, and so on up to .bad.4 with 6.
  EXPECT_EQ(OnDisk(file.string() + ".bad"), "damaged 2");
  for (int i = 1; i < Storage::kBadCopies; ++i)
    EXPECT_EQ(OnDisk(file.string() + ".bad." + std::to_string(i)), "damaged " + std::to_string(i + 2));
  EXPECT_FALSE(fs::exists(file.string() + ".bad.5"));
}

TEST_F(StoreTest, FilesThatAreNotPlainOrTooLargeAreRefusedUnread) {
  fs::path dir = storage / "odd";
  fs::create_directories(dir / "folder");
  // Nobody ever opens the other end, so a blocking open would hang the test here.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  {
    std::ofstream big(dir / "big");
  }
  // Exactly the limit is already too large, so a readable file has to be smaller than
  // kMaxFileBytes.
  fs::resize_file(dir / "big", Storage::kMaxFileBytes);  // sparse: nothing to read but its size
  std::ofstream(dir / "small") << "ok";
  struct Case {
    const char* name;
    Storage::ReadState state;
  };
  const Case cases[] = {
      {"fifo", Storage::ReadState::NotRegular},  // opened without blocking
      {"folder", Storage::ReadState::NotRegular},
      {"big", Storage::ReadState::TooLarge},
      {"missing", Storage::ReadState::Missing},
      {"small", Storage::ReadState::Ok},
  };
  for (auto& c : cases) {
    log::Capture cap;
    auto r = Storage::Load(dir / c.name);
    EXPECT_EQ(r.state, c.state) << c.name;
    bool refused = c.state == Storage::ReadState::NotRegular || c.state == Storage::ReadState::TooLarge;
    EXPECT_EQ(Storage::Read(dir / c.name).has_value(), c.state == Storage::ReadState::Ok) << c.name;
    // Load and Read have both met the file by now, so a count of 1 also shows that the refusal is
    // not repeated. A missing file is not logged as refused.
    EXPECT_EQ(cap.Count("STORAGE: " + (dir / c.name).string() + " refused"), refused ? 1 : 0) << c.name;
  }
}

TEST_F(StoreTest, SeededGeneratorRepeatsAndFedSequenceWins) {
  Random::Seed(7);
  std::vector<int> a, b;
  for (int i = 0; i < 5; ++i) a.push_back(Random::Range(0, 1000));
  Random::Seed(7);
  for (int i = 0; i < 5; ++i) b.push_back(Random::Range(0, 1000));
  EXPECT_EQ(a, b);
  // Fed values are fractions of the range, whose upper end is left out: over 0 to 10, 0.5 gives 5
  // and 0.999 gives 9.
  Random::FeedSequence({0.0, 0.5, 0.999});
  EXPECT_EQ(Random::Range(0, 10), 0);
  EXPECT_EQ(Random::Range(0, 10), 5);
  EXPECT_EQ(Random::Range(0, 10), 9);
  Random::ClearSequence();
  // An empty range returns its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(StoreTest, AStartWithoutASeedDrawsFromTheDeviceAndASeededOneRepeats) {
  // Restarts the whole app with the fixture's options, changing only the seed, and returns the
  // first four draws.
  auto start = [&](std::optional<uint64_t> seed) {
    App::Shutdown();
    AppOptions o = options;
    o.seed = seed;
    EXPECT_TRUE(App::Init(o));
    std::vector<uint64_t> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(Random::NextU64());
    return draws;
  };
  auto seeded = start(7);
  EXPECT_EQ(start(7), seeded);
  auto first = start(std::nullopt), second = start(std::nullopt);
  EXPECT_NE(first, second);
  // Nor does an unseeded start carry on the stream the last seeded one left.
  Random::Seed(7);
  std::vector<uint64_t> stream;
  for (int i = 0; i < 8; ++i) stream.push_back(Random::NextU64());
  // A start with seed 7 took four draws, so a stream carried on from it would give draws five to
  // eight, the second half of stream.
  EXPECT_NE(first, std::vector<uint64_t>(stream.begin() + 4, stream.end()));
}
