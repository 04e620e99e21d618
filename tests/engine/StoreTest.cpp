#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/core/Random.h"
#include "engine/settings/Settings.h"
#include "engine/storage/Storage.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

class StoreTest : public EngineTest {};

TEST_F(StoreTest, SettingsRoundTripThroughTheFile) {
  Settings::SetInt("sound", 0);
  Settings::SetFloat("volume", 0.25f);
  Settings::SetString("name", "Ana \"A\"");
  ASSERT_TRUE(Settings::Save());
  fs::path file = Settings::FilePath();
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

TEST_F(StoreTest, DamagedSettingsFileIsKeptAsBadAndDefaultsApply) {
  fs::path file = storage / "damaged.json";
  for (const char* body : {"{\"sound\": 0,", "[1,2]", "garbage"}) {
    std::ofstream(file, std::ios::trunc) << body;
    log::Capture cap;
    Settings::Open(file);
    EXPECT_EQ(Settings::GetInt("sound", 1), 1) << body;
    EXPECT_TRUE(cap.Contains(file.string())) << body;
    auto bad = Storage::Read(fs::path(file.string() + ".bad"));
    ASSERT_TRUE(bad) << body;
    EXPECT_EQ(*bad, body);
  }
}

TEST_F(StoreTest, AtomicWriteLeavesNoTemporaryAndKeepsOldFileOnFailure) {
  fs::path file = storage / "json/Profile_0.json";
  ASSERT_TRUE(Storage::WriteAtomic(file, "{\"coin\":1}"));
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  // A folder where the file should be makes the rename fail.
  fs::path blocked = storage / "json/dir";
  fs::create_directories(blocked / "inside");
  log::Capture cap;
  EXPECT_FALSE(Storage::WriteAtomic(blocked, "x"));
  EXPECT_TRUE(cap.Contains(blocked.string()));
  EXPECT_FALSE(fs::exists(blocked.string() + ".tmp"));
  EXPECT_EQ(*Storage::Read(file), "{\"coin\":1}");

  // The same within a batch (synced once at its end), nested batches included.
  {
    Storage::Batch outer;
    Storage::Batch inner;
    EXPECT_TRUE(Storage::WriteAtomic(file, "{\"coin\":2}"));
    EXPECT_TRUE(Storage::WriteAtomic(storage / "json/Fresh_1.json", "{}"));  // new: written in place
    EXPECT_FALSE(Storage::WriteAtomic(blocked, "x"));
  }
  EXPECT_EQ(*Storage::Read(file), "{\"coin\":2}");
  EXPECT_EQ(*Storage::Read(storage / "json/Fresh_1.json"), "{}");
  EXPECT_FALSE(fs::exists(storage / "json/Fresh_1.json.tmp"));
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  EXPECT_FALSE(fs::exists(blocked.string() + ".tmp"));
}

TEST_F(StoreTest, SeededGeneratorRepeatsAndFedSequenceWins) {
  Random::Seed(7);
  std::vector<int> a, b;
  for (int i = 0; i < 5; ++i) a.push_back(Random::Range(0, 1000));
  Random::Seed(7);
  for (int i = 0; i < 5; ++i) b.push_back(Random::Range(0, 1000));
  EXPECT_EQ(a, b);
  Random::FeedSequence({0.0, 0.5, 0.999});
  EXPECT_EQ(Random::Range(0, 10), 0);
  EXPECT_EQ(Random::Range(0, 10), 5);
  EXPECT_EQ(Random::Range(0, 10), 9);
  Random::ClearSequence();
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(StoreTest, AStartWithoutASeedDrawsFromTheDeviceAndASeededOneRepeats) {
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
  EXPECT_NE(first, std::vector<uint64_t>(stream.begin() + 4, stream.end()));
}
