// Attribution, analytics lines, the native analytics start and the reminder notifications.
#include <gtest/gtest.h>

#include <fstream>

#include "data/GameData.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/Settings.h"
#include "engine/storage/Storage.h"
#include "services/KochavaAttributeHandler.h"
#include "services/LocalNotification.h"
#include "services/RemoteData.h"
#include "services/ServicesFixture.h"
#include "services/UtilityAnalytics.h"

using VERodo::KochavaAttributeHandler;
using VERodo::LocalNotification;

namespace {

class AttributionTest : public ServicesTest {
 protected:
  // The handler takes over a stored network name while it is being added, before any frame runs,
  // so a test must prepare the settings first.
  KochavaAttributeHandler* Make() {
    auto* go = engine::GameObject::Create("root");
    return go->AddComponent<KochavaAttributeHandler>();
  }
};

TEST_F(AttributionTest, FreshInstallIsOrganicAndCashOutComesOnlyFromTheRemoteSwitch) {
  auto* h = Make();
  EXPECT_EQ(h->network, "FREE");
  EXPECT_FALSE(h->FromPromotion());
  EXPECT_FALSE(h->HaveCashOut());
  // The same handler answers differently right after the switch changes, so the remote value is
  // read at each call and not remembered.
  RemoteData::Instance().androidDollarUI = 1;
  EXPECT_TRUE(h->HaveCashOut());
}

TEST_F(AttributionTest, AttributionTextByLength) {
  // The sample object has 15 characters, so this is 35 spaces and brings it to exactly 50. JSON
  // allows trailing blanks, so only the length changes. "adnet" is four characters longer and
  // reaches 54, just past the limit, where the text is parsed.
  std::string pad50(50 - std::string(R"({"network":"x"})").size(), ' ');
  struct Case {
    std::string text;
    std::string stored;   // "kc_network_key" afterwards ("" = not written)
    std::string network;  // in memory
    bool unregistered;
  } cases[] = {
      {"", "", "FREE", false},                                           // not yet: a later callback may bring it
      {R"({"network":"x"})" + pad50, "FREE", "FREE", true},              // exactly 50: organic
      {R"({"network":"adnet"})" + pad50, "adnet", "adnet", true},        // 54: parsed
      {R"({"campaign":"c"})" + std::string(40, ' '), "FREE", "FREE", true},  // no network field
      {"not json at all, but long enough to be parsed by the handler ...", "FREE", "FREE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ResetSdk();
    // A name stored by the previous case would otherwise be taken for that of an install already
    // attributed.
    engine::Settings::DeleteKey("kc_network_key");
    Set("attribution_text", c.text);
    engine::log::Capture log;
    auto* h = Make();
    Frames(2);  // the SDK calls back on a later frame
    EXPECT_TRUE(log.Contains("---------" + c.text));
    EXPECT_EQ(engine::Settings::GetString("kc_network_key", ""), c.stored);
    EXPECT_EQ(h->network, c.network);
    // Only the empty text keeps the callback registered; any other answer, even one that can't be
    // parsed, settles the matter.
    EXPECT_EQ(engine::Attribution::HasCallback(), !c.unregistered);
    engine::DestroyImmediate(h->gameObject());
  }
}

// The SDK reports once, then only when a new text arrives: no line per frame while the
// install is not attributed yet.
TEST_F(AttributionTest, CallsBackOnceAndThenOnlyOnANewText) {
  engine::Settings::DeleteKey("kc_network_key");
  engine::log::Capture log;
  auto* h = Make();
  Frames(120);
  EXPECT_EQ(log.Count("---------"), 1);
  EXPECT_TRUE(engine::Attribution::HasCallback());  // still waiting for a late referrer
  // The filler of 60 characters lifts the text over the 50 character limit, so that its network
  // name is read at all.
  std::string text = R"({"network":"latenet","site":")" + std::string(60, 's') + "\"}";
  Set("attribution_text", text);
  Frames(2);
  EXPECT_EQ(log.Count("---------"), 2);
  EXPECT_TRUE(log.Contains("---------" + text));
  EXPECT_EQ(h->network, "latenet");
  EXPECT_FALSE(engine::Attribution::HasCallback());
  // With the callback gone, more frames must not add another line.
  Frames(60);
  EXPECT_EQ(log.Count("---------"), 2);
}

TEST_F(AttributionTest, TextFromTheStorageFileAndAPaidInstallSurvivesRestart) {
  std::string text = R"({"network":"paidnet","site":")" + std::string(60, 's') + "\"}";
  // The text comes from the file this time and not from a setting, and must be written before the
  // handler is made.
  engine::Storage::WriteAtomic(engine::Storage::Path("attribution.json"), text);
  auto* h = Make();
  Frames(2);
  EXPECT_TRUE(h->FromPromotion());
  engine::DestroyImmediate(h->gameObject());
  ResetSdk();
  // No frame runs after this, so the name can only come from the stored key and not from a new
  // callback. Cash-out is on although this test never sets the remote switch.
  auto* again = Make();
  EXPECT_EQ(again->network, "paidnet");
  EXPECT_TRUE(again->HaveCashOut());
}

TEST_F(AttributionTest, LevelPointsSendStandardEventsByIndex) {
  auto* h = Make();
  h->levelPointList = {5, 10, 20};
  // Level 10 sits at index 1 of the list, and that index becomes the event's type. Level 7 isn't
  // in the list and must write nothing, which the comparison of the whole file proves.
  h->TrackingLevelComplete(10);
  h->TrackingLevelComplete(7);
  auto log = engine::Storage::Read(engine::Storage::Path("attribution_events.log"));
  ASSERT_TRUE(log);
  EXPECT_EQ(*log, "{\"type\":1,\"name\":\"com.pairfall.game\",\"level\":10}\n");
}

TEST_F(AttributionTest, AnalyticsLinesAndTheNativeStart) {
  // Parameters keep the order they are given in, and whole numbers stay whole next to 12.5. The
  // last event has none, and its line leaves out the "params" field instead of writing an empty
  // one.
  Utility::LogEvent("level_ending_3", {{"level", 3}, {"pass", 1}, {"time", 12.5}, {"remain_item", 0}});
  Utility::LogEvent("timeup_ads", {{"timeup_ads", "timeup_ads"}});
  Utility::LogEvent("boot");
  auto text = engine::Storage::Read(engine::Storage::Path("analytics.log"));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text,
            "{\"time\":1800000000,\"event\":\"level_ending_3\",\"params\":{\"level\":3,\"pass\":1,\"time\":12.5,\"remain_item\":0}}\n"
            "{\"time\":1800000000,\"event\":\"timeup_ads\",\"params\":{\"timeup_ads\":\"timeup_ads\"}}\n"
            "{\"time\":1800000000,\"event\":\"boot\"}\n");
  EXPECT_TRUE(Utility::UmentInit("googleplay").ok);
  // Makes the native method of this name fail. The failure must come back in the result, with a
  // text, and not as an exception.
  Set("native_fail_methods", "UmengInit");
  auto r = Utility::UmentInit("googleplay");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
}

class NotificationTest : public ServicesTest {
 protected:
  // One repeating row and one single row cover both ways of scheduling. The list is global data,
  // so it is cleared before filling and again in TearDown.
  void SetUp() override {
    ServicesTest::SetUp();
    auto& list = GameData::Instance().notificationDataList;
    list.clear();
    list.push_back(Row(3600, "Lives are full", "Come back!", "lives", 1));
    list.push_back(Row(600, "Chest", "Open it", "chest", 0));
  }
  void TearDown() override {
    GameData::Instance().notificationDataList.clear();
    ServicesTest::TearDown();
  }
  static std::shared_ptr<NotificationData> Row(int delay, std::string title, std::string content, std::string data,
                                               int repeat) {
    auto r = std::make_shared<NotificationData>();
    r->SetTimeDelay(delay);
    r->SetTitle(std::move(title));
    r->SetContent(std::move(content));
    r->SetCustomData(std::move(data));
    r->SetRepeat(repeat);
    return r;
  }
};

TEST_F(NotificationTest, LosingFocusSchedulesThirtyDailyAndOneSingleWithoutPilingUp) {
  auto* n = engine::GameObject::Create("root")->AddComponent<LocalNotification>();
  Frames(1);
  // Each pause schedules everything again. If a new round didn't replace the last one, three
  // rounds would leave 93 entries and not 31.
  for (int i = 0; i < 3; ++i) {
    n->OnApplicationPause(true);
    n->OnApplicationPause(false);
  }
  auto pending = engine::LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 31u);
  for (int j = 0; j < 30; ++j) {
    // A repeating row becomes 30 separate entries a day (86400 s) apart: the first after 3600 s,
    // the second after 90000 s, the last after 2509200 s.
    EXPECT_EQ(pending[j].delaySeconds, 3600 + int64_t{j} * 86400);
    EXPECT_EQ(pending[j].title, "Lives are full");
    EXPECT_EQ(pending[j].customData, "lives");
    EXPECT_EQ(pending[j].smallIcon, "icon_0");
    EXPECT_EQ(pending[j].largeIcon, "icon_1");
  }
  // The single row follows the 30 daily ones, in list order, with its own delay and no day added.
  EXPECT_EQ(pending[30].delaySeconds, 600);
  EXPECT_EQ(pending[30].content, "Open it");
}

TEST_F(NotificationTest, OpenedFromANotification) {
  Set("notification_open_data", "lives");
  int opened = 0;
  auto* n = engine::GameObject::Create("root")->AddComponent<LocalNotification>();
  // Assigned after the component is added but before the first frame, so the event must not be
  // raised while the component is being added, or the listener would miss it.
  n->OpenFromNotificationEvent = [&] { ++opened; };
  Frames(1);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(n->IsAppOpenFromNotification());
  EXPECT_EQ(n->CustomData, "lives");
}

TEST_F(NotificationTest, ADamagedNotificationFileIsKeptAsideAndReplaced) {
  auto file = engine::Storage::Path("notifications.json");
  // Cut off after the brace, this can't be parsed as JSON, which sends the next write down the
  // path for a damaged file.
  engine::Storage::WriteAtomic(file, "{broken");
  engine::log::Capture log;
  auto* n = engine::GameObject::Create("root")->AddComponent<LocalNotification>();
  n->SendNotification();
  EXPECT_TRUE(log.Contains("is damaged"));
  // The unreadable content is kept under a second name, while the pending list is built afresh
  // with the full 30 + 1 entries.
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".bad"));
  EXPECT_EQ(engine::LocalNotifications::Pending().size(), 31u);
}

}  // namespace
