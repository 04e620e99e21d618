// Remote ad settings over HTTP from a real local server: origins, caching, bad values.
#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/settings/Settings.h"
#include "services/LocalServer.h"
#include "services/RemoteData.h"
#include "services/ServicesFixture.h"

namespace {

// Serves a settings reply that a test may replace through body, as long as it does so before the
// first RemoteData::Instance(), which starts the fetch. The address is set in SetUp for the same
// reason.
class RemoteSettingsTest : public ServicesTest {
 protected:
  LocalServer http;
  std::string body = R"({"start":40,"android_middle":30,"end":20,"banner":1,"android_dollar_ui":1,
                        "ios_dollar_ui":1,"ads_count":5,"ads_interval":90})";
  void SetUp() override {
    ServicesTest::SetUp();
    http.server.Get("/remote-settings", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/json");
    });
    http.Start();
    Set("remote_settings_url", http.Url("/remote-settings"));
  }
  bool Fetched() { return !engine::RemoteSettings::IsFetching(); }
};

TEST_F(RemoteSettingsTest, RemoteValuesAreAppliedAndStoredForTheNextStart) {
  engine::log::Capture log;
  RemoteData& d = RemoteData::Instance();
  EXPECT_EQ(d.start, 0);  // stored defaults before the answer
  EXPECT_EQ(d.middle, 100);
  ASSERT_TRUE(WaitReal([&] { return log.Contains("New settings loaded"); }));
  EXPECT_TRUE(log.Contains("-----------New settings loaded this session; update values accordingly."));
  EXPECT_EQ(d.start, 40);
  // The reply has no plain "middle"; the value comes from its "android_middle" key.
  EXPECT_EQ(d.middle, 30);
  EXPECT_EQ(d.end, 20);
  EXPECT_EQ(d.ads_count, 5);
  EXPECT_EQ(d.ads_interval, 90);
  EXPECT_EQ(engine::Settings::GetInt("remote_data_end"), 20);
  EXPECT_EQ(engine::Settings::GetInt("android_dollar_ui"), 1);

  // Next start offline: the stored values, reported as cached.
  ResetSdk();
  // Must come before Instance(), so that the new fetch already finds the device offline.
  engine::Device::SetOffline(true);
  // Without this, lines from the first start could satisfy the checks below.
  log.Clear();
  RemoteData& again = RemoteData::Instance();
  EXPECT_EQ(again.end, 20);
  ASSERT_TRUE(WaitReal([&] { return log.Contains("No settings loaded"); }));
  EXPECT_TRUE(log.Contains("-----------No settings loaded this session; using cached values from a previous session."));
  EXPECT_EQ(again.end, 20);
  // Put back so that later tests in the same process can reach the server.
  engine::Device::SetOffline(false);
}

TEST_F(RemoteSettingsTest, NothingEverFetchedReportsDefaults) {
  engine::log::Capture log;
  // Replaces the address from SetUp with one that has no route, so the server answers 404.
  Set("remote_settings_url", http.Url("/missing"));
  RemoteData& d = RemoteData::Instance();
  ASSERT_TRUE(WaitReal([&] { return log.Contains("No settings loaded"); }));
  EXPECT_TRUE(log.Contains("-----------No settings loaded this session; using default values."));
  EXPECT_EQ(d.start, 0);
  // A failed fetch writes nothing, so the defaults do not end up stored as if they had been
  // received.
  EXPECT_FALSE(engine::Settings::HasKey("remote_data_start"));
}

TEST_F(RemoteSettingsTest, ANonIntegerValueKeepsItsDefaultAndIsLogged) {
  body = R"({"end":"often","ads_interval":12.5,"ads_count":7})";
  engine::log::Capture log;
  RemoteData& d = RemoteData::Instance();
  ASSERT_TRUE(WaitReal([&] { return log.Contains("New settings loaded"); }));
  EXPECT_EQ(d.end, 100);
  // 12.5 is refused rather than cut to 12, while the valid ads_count in the same reply is still
  // applied.
  EXPECT_EQ(d.ads_interval, 60);
  EXPECT_EQ(d.ads_count, 7);
  // A key missing from a good reply gives 100, unlike the 0 that start holds when no reply was
  // ever received.
  EXPECT_EQ(d.start, 100);  // absent: the remote default
  EXPECT_TRUE(log.Contains("REMOTE: setting \"end\" is not an integer"));
  EXPECT_TRUE(log.Contains("REMOTE: setting \"ads_interval\" is not an integer"));
}

TEST_F(RemoteSettingsTest, AReplyThatIsNotAnObjectFallsBack) {
  body = "<html>maintenance</html>";
  engine::log::Capture log;
  // Called only for its side effect of starting the fetch.
  RemoteData::Instance();
  ASSERT_TRUE(WaitReal([&] { return log.Contains("No settings loaded"); }));
  // The reply arrives with status 200, so it is the body check that rejects it.
  EXPECT_TRUE(log.Contains("REMOTE: settings reply is not a JSON object; ignored"));
  EXPECT_TRUE(log.Contains("using default values."));
}

}  // namespace
