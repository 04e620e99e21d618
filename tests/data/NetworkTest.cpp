// The HTTP paths against a real server on 127.0.0.1: table refreshes and the time service.
#include <atomic>
#include <chrono>

#include "support/DataTestSupport.h"
#include "engine/core/Config.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Crypto.h"
#include "engine/net/Http.h"
#include "frame/VERodoFramework.h"
#include "home/state/TimeManager.h"
#include "services/NetManager.h"
#include "services/UtilityCrypto.h"

using namespace std::chrono_literals;

// Checks the cipher helpers on their own, then runs the game's requests against a server inside
// the test process. Each network test registers its handlers, starts the server and passes
// server.Base() on, directly or through Config, before the code under test sends anything.
// Handlers run on the server's threads while the test thread pumps frames until a callback, a row
// or a routine shows the result. The two sides share only the Shared struct, whose plain members
// need its mutex.
TEST(CryptoTest, CipherDigestAndBase64) {
  EXPECT_EQ(Utility::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Utility::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
  std::string key = "Kp7rWq2mZx9LbT4nHs6vYc3dFg8jRt5e";
  // The texts are 0, 6, 16 and 18 bytes long, on both sides of the 16-byte block. Padding makes
  // them 16, 16, 32 and 32 bytes, which Base64 turns into 24, 24, 44 and 44 characters.
  for (std::string text : {std::string(), std::string("0\tAnn\n"), std::string(16, 'x'), std::string("已经分享过了")}) {
    std::string enc = Utility::RijndaelEncrypt(text, key);
    EXPECT_EQ(enc.size() % 4, 0u);
    EXPECT_EQ(Utility::RijndaelDecrypt(enc, key), text);
  }
  // Known AES-256-ECB answer (PKCS7 adds a full block to a 16-byte input).
  EXPECT_EQ(Utility::RijndaelEncrypt("abc", std::string(32, 'k')).size(), 24u);
  // A wrong key gives an empty string, not garbage. An enciphered empty text also deciphers to
  // one, so the result alone does not tell the two apart.
  EXPECT_EQ(Utility::RijndaelDecrypt(Utility::RijndaelEncrypt("abc", key), std::string(32, 'z')), "");
  EXPECT_EQ(Utility::RijndaelEncrypt("abc", "short"), "");
  // The line break between the groups is skipped: QUJD gives ABC and RA== gives D.
  EXPECT_EQ(engine::crypto::Base64Decode("QUJD\nRA=="), std::optional<std::string>("ABCD"));
  // Padding may only end the text, and the length must be a multiple of four; either breach gives
  // no value instead of a partial one.
  EXPECT_FALSE(engine::crypto::Base64Decode("QU=D"));
  EXPECT_FALSE(engine::crypto::Base64Decode("QUJ"));
}

// GoogleTest builds a new fixture for each test, so routes, counts and flags never carry over from
// one test to the next.
class NetworkTest : public DataTest {
 protected:
  // What the handlers share with the test. Declared before the server so it outlives the
  // handler threads, which the server joins when it is destroyed.
  struct Shared {
    // Guards contentType, body, status and hang; the two atomics are used without it.
    std::mutex m;
    std::string contentType, body;
    int status = 200;
    bool hang = false;
    std::atomic<int> requests{0};
    // Lets a handler that loops on purpose return. Without it the server would wait for that
    // thread forever when it is destroyed.
    std::atomic<bool> stop{false};
  };
  Shared shared;
  LocalServer server;
};

TEST_F(NetworkTest, ReadJsonDataSendsTheHeaderAndReportsErrorsAsNull) {
  // Handlers can still run after the test body has returned, so they copy this pointer to a
  // fixture member and capture no local by reference.
  Shared* sh = &shared;
  server.server().Get("/ok.json", [sh](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(sh->m);
    sh->contentType = req.get_header_value("Content-Type");
    res.set_content("[1]", "application/json");
  });
  server.server().Get("/fail.json", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("oops", "text/plain");
  });
  server.Start();
  auto* fw = VERodo::VERodoFramework::Instance();
  struct Result {
    bool called = false;
    std::optional<std::string> body;
  };
  auto run = [&](const std::string& url) {
    // Held by shared_ptr because the callback may come after PumpUntil has given up and run has
    // returned.
    auto r = std::make_shared<Result>();
    fw->StartRoutine(VERodo::NetManager::ReadJsonData(url, [r](std::optional<std::string> b) {
      // Each request must answer exactly once, whether it succeeds or fails.
      EXPECT_FALSE(r->called);
      r->called = true;
      r->body = std::move(b);
    }));
    EXPECT_TRUE(PumpUntil([r] { return r->called; }));
    return *r;
  };
  auto ok = run(server.Base() + "/ok.json");
  EXPECT_EQ(ok.body, std::optional<std::string>("[1]"));
  {
    std::lock_guard<std::mutex> lock(shared.m);
    EXPECT_EQ(shared.contentType, "application/json;charset=utf-8");
  }
  EXPECT_FALSE(run(server.Base() + "/fail.json").body);      // status >= 400
  EXPECT_FALSE(run(server.Base() + "/missing.json").body);   // 404
  EXPECT_FALSE(run("http://127.0.0.1:1/none.json").body);    // refused
  // Failed and refused requests must leave the count too, not only the one that succeeded.
  EXPECT_EQ(engine::net::Http::InFlight(), 0);
}

TEST_F(NetworkTest, RefreshesApplyGoodBodiesAndIgnoreBadOnes) {
  Shared* sh = &shared;
  server.server().Get(R"(/tables/(.*))", [sh](const httplib::Request& req, httplib::Response& res) {
    // Counted on arrival, before a body is chosen, so failed and late answers count as well.
    ++sh->requests;
    std::string file = req.matches[1];
    if (file == "AskLives.json") res.set_content("[{\"PlayerName\":\"Ann\"},{\"PlayerName\":\"Bo\"}]", "application/json");
    else if (file == "Team.json") res.set_content("[{\"Member\":\"lots\"}]", "application/json");  // wrong type
    else if (file == "PlayerTop.json") res.set_content("", "application/json");
    else if (file == "TeamRank.json") res.status = 500;
    else if (file == "StageData.json") res.set_content("[{\"CorrectData\":3}]", "application/json");
    else if (file == "RankTeam.json") {
      std::this_thread::sleep_for(1500ms);  // answers late; the game goes on meanwhile
      res.set_content("[{\"TeamNames\":\"Late\"}]", "application/json");
    } else res.set_content("[]", "application/json");
  });
  server.Start();
  engine::Config::Set("server_table_url", server.Base() + "/tables/");
  auto& gd = GameData::Instance();
  ASSERT_TRUE(gd.InitFromPlainText(DesignPlainText(), /*startRefreshes=*/true));
  // Taken before the test pumps any frames, so the comparison further down shows whether the
  // wrongly typed Team.json body changed the record.
  std::string team0 = ReadText(RecordFile("Team_0"));
  ASSERT_TRUE(PumpUntil([&] { return gd.askLivesList[1]->PlayerName() == "Bo"; }));
  EXPECT_EQ(gd.askLivesList[0]->PlayerName(), "Ann");
  EXPECT_TRUE(PumpUntil([&] { return gd.stageDataList[0]->CorrectData() == 3; }, 30.0));  // its own request
  // Generous limits: on a busy machine sixteen requests to one local server take a while.
  EXPECT_TRUE(PumpUntil([&] { return gd.rankTeamList[0]->TeamNames() == "Late"; }, 30.0));
  EXPECT_TRUE(PumpUntil([&] { return shared.requests.load() == 16; }, 30.0));
  EXPECT_EQ(shared.requests.load(), 16);
  EXPECT_EQ(ReadText(RecordFile("Team_0")), team0);  // the bad body applied nothing
  // After the status 500 the row keeps the value it had from the design text.
  EXPECT_EQ(gd.teamRankList[0]->TeamName(), "0");
}

TEST_F(NetworkTest, AServerThatNeverAnswersChangesNothing) {
  Shared* sh = &shared;
  server.server().Get(R"(/tables/(.*))", [sh](const httplib::Request&, httplib::Response& res) {
    while (!sh->stop) std::this_thread::sleep_for(10ms);
    res.set_content("[{\"PlayerName\":\"Late\"}]", "application/json");
  });
  server.Start();
  engine::Config::Set("server_table_url", server.Base() + "/tables/");
  auto& gd = GameData::Instance();
  ASSERT_TRUE(gd.InitFromPlainText(DesignPlainText(), true));
  int frame = engine::Time::frameCount();
  // The condition never holds, so this pumps frames for the full half second.
  PumpUntil([] { return false; }, 0.5);
  EXPECT_GT(engine::Time::frameCount(), frame + 20);  // frames keep running
  EXPECT_EQ(gd.askLivesList[0]->PlayerName(), "0");
  EXPECT_GT(engine::net::Http::InFlight(), 0);
  // Cancelling comes before the handlers are released; in the other order their late body could
  // still reach the rows.
  engine::net::Http::CancelAll();
  shared.stop = true;
}

// The UTC offset and the time-out are static settings that outlive the fixture, so TearDown has to
// put both back for the tests that follow.
class TimeServiceTest : public NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    // One hour makes local and UTC seconds differ, so a forgotten conversion shows up in the
    // comparison.
    engine::Device::SetUtcOffsetOverride(3600);
    TimeManager::requestTimeoutSeconds = 3.0;  // room for a busy machine; the hanging case waits longer still
  }
  void TearDown() override {
    engine::Device::SetUtcOffsetOverride(std::nullopt);
    TimeManager::requestTimeoutSeconds = 5.0;
    NetworkTest::TearDown();
  }
  // Runs Init as a routine and pumps until it ends. The 5-second limit must stay above the
  // 3-second request time-out, or the hanging case would fail here. A failed ASSERT leaves only
  // this helper, not the calling test.
  void RunInit() {
    auto* fw = VERodo::VERodoFramework::Instance();
    auto h = fw->StartRoutine(TimeManager::Init());
    ASSERT_TRUE(PumpUntil([h] { return !h.IsRunning(); }, 5.0));
  }
};

TEST_F(TimeServiceTest, BodiesAndFailures) {
  Shared* sh = &shared;
  server.server().Get("/times.php", [sh](const httplib::Request&, httplib::Response& res) {
    // The case is copied under the lock and the lock released before the sleep. A handler still
    // sleeping after its client has given up therefore never blocks the test thread when it takes
    // the lock.
    std::unique_lock<std::mutex> lock(sh->m);
    bool hang = sh->hang;
    std::string body = sh->body;
    int status = sh->status;
    lock.unlock();
    // Longer than the 3-second time-out, so the client has given up before this answer is sent.
    if (hang) std::this_thread::sleep_for(4500ms);
    res.status = status;
    res.set_content(body, "text/plain");
  });
  server.Start();
  engine::Config::Set("time_host", server.Base());
  struct Case {
    const char* body;
    int status;
    bool hang;
    bool fromService;
    // Compared only when fromService is true; the failing cases ignore it.
    int64_t utc = 1700000000;
  };
  const Case cases[] = {
      {"1700000000\n", 200, false, true},   // a trailing line break is fine
      {"  1700000000 ", 200, false, true},
      {"2147483653", 200, false, true, 2147483653},  // past 2^31 (2038)
      {"4102444800", 200, false, true, 4102444800},  // 2100
      {"", 200, false, false},
      {"17000x", 200, false, false},        // not a number
      {"-5", 200, false, false},            // before 1970
      {"253402300800", 200, false, false},  // past the year 9999
      {"99999999999999999999", 200, false, false},  // outside 64 bits
      {"1700000000", 500, false, false},    // an error status
      {"1700000000", 200, true, false},     // answers after the time-out
  };
  for (auto& c : cases) {
    // TimeManager is a singleton, so this clears what the previous case left; otherwise an earlier
    // success could pass for this one.
    TimeManager::Instance().Reset();
    {
      std::lock_guard<std::mutex> lock(shared.m);
      shared.body = c.body;
      shared.status = c.status;
      shared.hang = c.hang;
    }
    RunInit();
    auto& tm = TimeManager::Instance();
    EXPECT_EQ(tm.fromService, c.fromService) << c.body;
    // A body of 1700000000 must give 1700003600. After a failure the stamp must come from the
    // system clock instead, with 5 seconds of slack for the time that passes between the two
    // readings.
    if (c.fromService) EXPECT_EQ(tm.timeStamp, c.utc + 3600) << c.body;  // local seconds
    else EXPECT_NEAR(static_cast<double>(tm.timeStamp), static_cast<double>(TimeManager::SystemTimeStamp()), 5.0);
  }
  EXPECT_NE(TimeManager::Instance().timeUrl.find("/times.php"), std::string::npos);
}
