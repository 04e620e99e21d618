#pragma once
// Shared pieces of the data tests: the design tables as a plain bundle text, a fixture with
// an empty GameData, and a real HTTP server on 127.0.0.1.
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/GameData.h"
#include "support/DesignTables.h"
#include "support/EngineTest.h"


class DataTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  bool LoadDesign() { return GameData::Instance().InitFromPlainText(DesignPlainText()); }
  std::filesystem::path JsonDir() const { return storage / "json"; }
  std::filesystem::path RecordFile(const std::string& name) const { return JsonDir() / name; }
  std::string ReadText(const std::filesystem::path& p) const;
  void WriteText(const std::filesystem::path& p, const std::string& text) const;
  // Steps frames (with a little real time for the network) until pred holds.
  bool PumpUntil(const std::function<bool()>& pred, double seconds = 5.0);
  int CountRecordFiles() const;
};

// cpp-httplib on a free port of 127.0.0.1, serving on its own thread.
class LocalServer {
 public:
  LocalServer();
  ~LocalServer();
  httplib::Server& server() { return server_; }
  void Start();
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};
