// Headless runs tell the truth: --frames never cuts the boot's wait for the time service, and
// a bot run that --frames ends before its level ended does not report success.
#include <chrono>
#include <thread>

#include "app/GameEntry.h"
#include "engine/app/App.h"
#include "engine/core/Config.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "frame/VERodoFramework.h"
#include "home/state/TimeManager.h"
#include "support/DataTestSupport.h"

using namespace std::chrono_literals;

class HeadlessRunTest : public DataTest {
 protected:
  void SetUp() override {
    options.frames = frames;
    options.offline = offline;
    DataTest::SetUp();
  }
  int frames = 300;
  bool offline = false;
};

// The answer takes far longer than 300 unpaced frames: the run waits for it, then goes home.
TEST_F(HeadlessRunTest, TheBootWaitsForASlowTimeServiceAndStillReachesHome) {
  LocalServer server;
  server.server().new_task_queue = [] { return new httplib::ThreadPool(32); };  // ~20 connections at once
  server.server().Get("/times.php", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(600ms);
    res.set_content("1700000000\n", "text/plain");
  });
  server.server().Get(R"(/tables/(.*))", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  server.Start();
  engine::Config::Set("time_host", server.Base());
  engine::Config::Set("server_table_url", server.Base() + "/tables/");
  ASSERT_EQ(StartGame(GameEntryOptions{}), 0);
  auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(engine::App::Run(), 0);
  EXPECT_EQ(FinishGame(), 0);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_GE(wall, 0.55);
  EXPECT_TRUE(TimeManager::Instance().fromService);
  ASSERT_NE(VERodo::VERodoFramework::Instance(), nullptr);
  EXPECT_TRUE(VERodo::VERodoFramework::Instance()->BootFinished());
  ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Home");
  // Game time kept pace with the wait: the frames beyond the 300 counted ones were paced at
  // 60 a second, not spun through by the thousand.
  EXPECT_LT(engine::Time::frameCount(), 300 + 60 * wall + 30);
}

class ShortBotRunTest : public HeadlessRunTest {
 protected:
  void SetUp() override {
    frames = 100;
    offline = true;
    HeadlessRunTest::SetUp();
  }
};

TEST_F(ShortBotRunTest, FramesEndingBeforeTheLevelEndedFailTheRun) {
  GameEntryOptions game;
  game.playLevel = 5;
  game.autoplay = true;
  ASSERT_EQ(StartGame(game), 0);
  engine::log::Capture log;
  int run = engine::App::Run();
  int code = std::max(run, FinishGame());
  EXPECT_NE(code, 0);
  EXPECT_TRUE(log.Contains("before the level ended"));
}
