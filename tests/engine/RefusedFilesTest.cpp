// Files that are not what a loader may read: a FIFO would block the boot until someone
// writes to it, a huge asset would be read whole into memory. Both are refused with a line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include "engine/input/ScriptedInput.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

using RefusedFiles = EngineTest;

TEST_F(RefusedFiles, AFifoAsTheScriptIsRefusedAtOnce) {
  fs::path fifo = storage / "script.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  engine::log::Capture cap;
  auto loaded = std::async(std::launch::async, [&] { return engine::ScriptedInput::LoadFile(fifo); });
  if (loaded.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
    ADD_FAILURE() << "loading a FIFO script blocks";
    int fd = ::open(fifo.c_str(), O_WRONLY);  // let the blocked reader see an end
    if (fd >= 0) ::close(fd);
  }
  EXPECT_FALSE(loaded.get());
  EXPECT_TRUE(cap.Contains("script " + fifo.string() + " is not a regular file; refused"));
}

TEST_F(RefusedFiles, AssetsThatAreNotRegularFilesOrAre50MBAreRefusedBeforeTheyAreRead) {
  fs::path assets = MakeTempDir("assets");
  fs::create_directories(assets / "View");
  fs::create_directories(assets / "Sprite");
  ASSERT_EQ(::mkfifo((assets / "View/Pipe.json").c_str(), 0600), 0);
  auto sparse = [](const fs::path& p, uintmax_t size) {
    std::ofstream(p).put('{');
    fs::resize_file(p, size);  // sparse: no disk space taken
  };
  sparse(assets / "View/Big.json", engine::Resources::kMaxFileBytes);
  sparse(assets / "Sprite/Huge.png", engine::Resources::kMaxFileBytes + 1);
  std::ofstream(assets / "View/Small.json") << R"({"name": "Small"})";
  engine::Resources::SetRoot(assets);

  engine::log::Capture cap;
  auto pipe = std::async(std::launch::async, [] { return engine::Resources::LoadTemplate("View/Pipe"); });
  if (pipe.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
    ADD_FAILURE() << "loading a FIFO asset blocks";
    int fd = ::open((assets / "View/Pipe.json").c_str(), O_WRONLY);
    if (fd >= 0) ::close(fd);
  }
  EXPECT_EQ(pipe.get(), nullptr);
  EXPECT_TRUE(cap.Contains("View/Pipe.json is not a regular file; refused"));
  EXPECT_EQ(engine::Resources::LoadTemplate("View/Big"), nullptr);
  EXPECT_FALSE(engine::Resources::LoadText("View/Big.json"));
  EXPECT_EQ(engine::SpriteCache::Get("Sprite/Huge"), nullptr);
  EXPECT_EQ(cap.Count("is 50000000 bytes, the limit is 50000000; refused"), 1);  // once per file
  EXPECT_TRUE(cap.Contains("Sprite/Huge.png is 50000001 bytes"));
  EXPECT_FALSE(cap.Contains("damaged JSON"));  // never read
  EXPECT_NE(engine::Resources::LoadTemplate("View/Small"), nullptr);

  engine::Resources::SetRoot(SourceDir() / "assets");
  fs::remove_all(assets);
}

}  // namespace
