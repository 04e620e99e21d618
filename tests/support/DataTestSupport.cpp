/*
 * Gives data tests empty game tables, direct access to the files on disk, and a local HTTP server.
 * The GameData, TimeManager and claim timer singletons outlive a test, so they are emptied both
 * after the engine starts and before it shuts down.
 */
#include "support/DataTestSupport.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/app/App.h"
#include "engine/net/Http.h"
#include "engine/storage/Storage.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/TimeManager.h"

namespace fs = std::filesystem;

void DataTest::SetUp() {
  EngineTest::SetUp();
  GameData::Instance().Clear();
  TimeManager::Instance().Reset();
  ClaimTimerHelper::Instance().timerDic.clear();
}

void DataTest::TearDown() {
  engine::net::Http::CancelAll();
  ClaimTimerHelper::Instance().timerDic.clear();
  GameData::Instance().Clear();
  TimeManager::Instance().Reset();
  EngineTest::TearDown();
}

// The helpers look at the disk itself: everything queued for the storage writer goes first.
std::string DataTest::ReadText(const fs::path& p) const {
  engine::Storage::Flush();
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void DataTest::WriteText(const fs::path& p, const std::string& text) const {
  engine::Storage::Flush();
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

bool DataTest::PumpUntil(const std::function<bool()>& pred, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    engine::App::Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Catches a result of the last Step that came as the time ran out; with seconds at 0 it is the
  // only check.
  return pred();
}

int DataTest::CountRecordFiles() const {
  engine::Storage::Flush();
  int n = 0;
  std::error_code ec;
  // With ec, a missing folder counts as 0 files instead of throwing.
  for (auto& e : fs::directory_iterator(JsonDir(), ec))
    if (e.is_regular_file()) ++n;
  return n;
}

LocalServer::LocalServer() = default;

void LocalServer::Start() {
  // Bound before the thread starts, so Base() has the real port once Start returns.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
  // Makes listen_after_bind return; without it the join would wait forever.
  server_.stop();
  if (thread_.joinable()) thread_.join();
}
