// The server protocol against a real server on 127.0.0.1: signing, tokens, result codes,
// dispatch; and downloaded sprites.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <atomic>

#include "engine/net/Crypto.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "services/LocalServer.h"
#include "services/NetManager.h"
#include "services/NetSpriteManager.h"
#include "services/PluginManager.h"
#include "services/ServicesFixture.h"

using VERodo::NetManager;

namespace {

// Compares the exact text, so moving a field in a message type breaks this test. Order matters
// beyond looks, because the request token is a hash over the serialized bytes. Unset texts are
// written as null and unset numbers as 0, never left out.
TEST(MsgTest, FieldsKeepTheirNamesAndOrderAndNullTexts) {
  Msg::UserData u;
  u.UserId = "u1";
  u.Coin = 5;
  u.Dollar = 1.5f;
  EXPECT_EQ(Msg::Serialize(u),
            R"({"name":"UserData","UserId":"u1","Version":0,"Table":null,"Coin":5,"Dollar":1.5,"Ads":0,)"
            R"("UserName":null,"Avatar":null,"GameData":null})");
  Msg::CashOutData c;
  EXPECT_EQ(Msg::Serialize(c), R"({"name":"CashOutData","UserId":null,"CashOutType":0,"Email":null,"AdsCount":0})");
  Msg::AuthRequest a;
  EXPECT_EQ(Msg::Serialize(a), R"({"name":"AuthRequest","DeviceId":null,"FacebookId":null,"GameId":null,"Table":null})");
  EXPECT_EQ(Msg::Serialize(Msg::RequestCode{}), R"({"name":"RequestCode","UserId":null,"Code":null})");
  EXPECT_EQ(Msg::Serialize(Msg::ResultCode{}), R"({"name":"ResultCode","Code":null})");
  EXPECT_EQ(Msg::msgTypeDictionary().size(), 5u);
  // MD5("k/" + MD5("{}/k")) by hand-checked digests.
  EXPECT_EQ(Msg::RequestToken("{}", "k"), engine::crypto::Md5Hex("k/" + engine::crypto::Md5Hex("{}/k")));
}

// One field list drives both directions: every type decodes what it encodes.
TEST(MsgTest, EachTypeDecodesWhatItEncodes) {
  Msg::UserData u;
  u.UserId = "u1";
  u.Version = 4;
  // 2.25 has an exact binary form, so it comes back from text unchanged; a value such as 0.1 could
  // print with extra digits.
  u.Dollar = 2.25f;
  u.GameData = "{}";
  Msg::CashOutData c;
  c.CashOutType = 2;
  c.Email = "a@b.c";
  Msg::AuthRequest a;
  a.DeviceId = "d";
  Msg::RequestCode r;
  r.Code = "42";
  Msg::ResultCode res;
  res.Code = "0";
  for (const Msg::Any& m : {Msg::Any(u), Msg::Any(c), Msg::Any(a), Msg::Any(r), Msg::Any(res)}) {
    std::string text = Msg::Serialize(m);
    SCOPED_TRACE(text);
    auto d = Msg::Decode(Msg::TypeOf(m), nlohmann::json::parse(text));
    ASSERT_TRUE(d) << d.error;
    EXPECT_EQ(Msg::TypeOf(d.msg), Msg::TypeOf(m));
    // Encoding the decoded message again and comparing texts covers every field, null ones
    // included, without needing an equality operator on the message types.
    EXPECT_EQ(Msg::Serialize(d.msg), text);
  }
  auto notObject = Msg::Decode(Msg::Type::ResultCode, nlohmann::json::array());
  EXPECT_FALSE(notObject);
  EXPECT_EQ(notObject.error, "not a JSON object");
}

// Connects a NetManager to a local server that records what it receives, while two handlers
// collect what the manager dispatches. The route handlers run on the server's threads and fill
// lastTokenHeader and lastBody before the reply leaves, so tests read those only once Answered()
// is true.
class NetMessagesTest : public ServicesTest {
 protected:
  LocalServer http;
  NetManager* net = nullptr;
  std::vector<std::string> codes;
  std::vector<Msg::UserData> users;
  std::string lastTokenHeader, lastBody;
  std::string replyBody = R"({"name":"UserData","UserId":"u7","Coin":3})";
  int replyStatus = 200;

  // The order matters: routes are added before the server starts, the port inside Url() is known
  // only after Start(), and the settings are in place before the NetManager is created.
  void SetUp() override {
    ServicesTest::SetUp();
    http.server.Post("/auth", [this](const httplib::Request& req, httplib::Response& res) {
      lastTokenHeader = req.get_header_value("Token");
      lastBody = req.body;
      res.set_header("token", "server-token-1");  // any letter case
      res.set_content(replyBody, "application/json");
    });
    http.server.Post("/data", [this](const httplib::Request& req, httplib::Response& res) {
      lastTokenHeader = req.get_header_value("Token");
      lastBody = req.body;
      res.status = replyStatus;
      res.set_content(replyBody, "application/json");
    });
    http.Start();
    Set("auth_url", http.Url("/auth"));
    Set("data_url", http.Url("/data"));
    // A fixed device id lets the test work out the hash expected in the auth request.
    Set("device_unique_id", "device-1");
    PluginManager::Instance().Init();
    net = engine::GameObject::Create("root")->AddComponent<NetManager>();
    // A result without a code is recorded as "?", so it still counts as an answer.
    net->AddHandler<Msg::ResultCode>([this](const Msg::ResultCode& r) { codes.push_back(r.Code.value_or("?")); });
    net->AddHandler<Msg::UserData>([this](const Msg::UserData& u) { users.push_back(u); });
  }
  // True after one message of either type. A test that sends again has to clear the lists first,
  // or the wait ends at once on the old answer.
  bool Answered() { return !codes.empty() || !users.empty(); }
};

TEST_F(NetMessagesTest, AuthIsSignedOverTheSentBytesAndStoresTheServerToken) {
  net->Auth("fb-1");
  ASSERT_TRUE(WaitReal([&] { return Answered(); }));
  // The device id travels as its MD5, not as plain text.
  EXPECT_EQ(lastBody, R"({"name":"AuthRequest","DeviceId":")" + engine::crypto::Md5Hex("device-1") +
                          R"(","FacebookId":"fb-1","GameId":"com.pairfall.game","Table":null})");
  // The token is worked out again from the body the server received, so this fails if the manager
  // signs anything but the exact bytes it sends.
  EXPECT_EQ(lastTokenHeader, Msg::RequestToken(lastBody, NetManager::key()));
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].UserId, "u7");
  EXPECT_EQ(users[0].Dollar, 0.0f);  // missing: 0
  EXPECT_TRUE(net->IsAuth());
  // The token comes from the reply's header, not its JSON, and is found although the server writes
  // the header name in lower case.
  EXPECT_EQ(net->token, "server-token-1");

  Msg::RequestCode rc;
  rc.UserId = "u7";
  rc.Code = "42";
  net->SendMessage(rc);
  // Clearing after the send relies on replies being dispatched while WaitReal runs. A reply
  // handled inside SendMessage would be wiped here and the wait would time out.
  users.clear();
  ASSERT_TRUE(WaitReal([&] { return Answered(); }));
  // Once authorised, requests carry the server's token as it is instead of a computed one.
  EXPECT_EQ(lastTokenHeader, "server-token-1");
  EXPECT_EQ(lastBody, R"({"name":"RequestCode","UserId":"u7","Code":"42"})");
}

TEST_F(NetMessagesTest, RepliesAndFailuresGiveTheirResultCodes) {
  // Each row gives a reply and the messages it must cause. A body that cannot be decoded gives
  // 1009, an HTTP error status 1001 and a failed connection 1000. The status is looked at before
  // the body: "{}" has no name and would otherwise give 1009, yet with status 500 it gives 1001.
  struct Case {
    std::string body;
    int status;
    std::string url;  // "" = the data URL
    std::vector<std::string> codes;
    size_t users;
  } cases[] = {
      {R"({"name":"ResultCode","Code":"0"})", 200, "", {"0"}, 0},
      {"<html>not json</html>", 200, "", {"1009"}, 0},
      {R"({"Code":"0"})", 200, "", {"1009"}, 0},                    // no name
      {R"({"name":"Nobody"})", 200, "", {}, 0},                      // unknown: dropped
      {R"({"name":"UserData","Coin":"many"})", 200, "", {"1009"}, 0},  // wrong type
      {R"({"name":"UserData","Dollar":2.5})", 200, "", {}, 1},
      {"{}", 500, "", {"1001"}, 0},
      {"{}", 200, "http://127.0.0.1:1/closed", {"1000"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body + " " + std::to_string(c.status) + " " + c.url);
    codes.clear();
    users.clear();
    // Set before the request goes out, because the route handler reads both while answering.
    replyBody = c.body;
    replyStatus = c.status;
    net->PostData("{}", c.url.empty() ? http.Url("/data") : c.url, "t");
    // The result is not asserted, since the row with the unknown name never gets an answer and
    // uses up the whole wait.
    WaitReal([&] { return Answered(); }, 2);
    // Two more frames give a second, unwanted message the chance to show up in the lists.
    Frames(2);
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(users.size(), c.users);
  }
}

TEST_F(NetMessagesTest, HandlersAreRemovedByIdAndDispatchWalksACopy) {
  int first = 0, second = 0;
  // Declared before the call and captured by reference, because the handler needs the id that
  // AddHandler returns only after the lambda has been built.
  int idA = 0;
  idA = net->AddHandler(Msg::Type::RequestCode, [&](const Msg::Any&) {
    ++first;
    net->RemoveHandler(Msg::Type::RequestCode, idA);  // removing itself mid-dispatch
  });
  net->AddHandler(Msg::Type::RequestCode, [&](const Msg::Any&) { ++second; });
  net->DispatchProto(R"({"name":"RequestCode","Code":"1"})");
  net->DispatchProto(R"({"name":"RequestCode","Code":"2"})");
  EXPECT_EQ(first, 1);
  // The second handler runs in both dispatches, so the first one removing itself did not make the
  // loop skip its neighbour.
  EXPECT_EQ(second, 2);
  EXPECT_EQ(net->HandlerCount(Msg::Type::RequestCode), 1u);
  net->RemoveHandler(Msg::Type::ResultCode, 9999);  // unknown id: nothing changes
  // The one left is the ResultCode handler added in SetUp.
  EXPECT_EQ(net->HandlerCount(Msg::Type::ResultCode), 1u);
}

TEST_F(NetMessagesTest, SecretsNeverReachTheLog) {
  engine::log::Capture log;
  net->Auth("fb-1");
  ASSERT_TRUE(WaitReal([&] { return Answered(); }));
  // Searches each line for three values: the signing key, the token the server handed out and the
  // computed token this request carried.
  for (auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(NetManager::key()), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("server-token-1"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(lastTokenHeader), std::string::npos) << line.text;
  }
}

class NetSpriteTest : public ServicesTest {
 protected:
  LocalServer http;
  // Atomic because the server's threads count up while the test thread reads.
  std::atomic<int> hits{0};
  std::string png;
  void SetUp() override {
    ServicesTest::SetUp();
    // The manager is a singleton, so a sprite cached by an earlier test would otherwise hide a
    // download.
    NetSpriteManager::ResetForTests();
    unsigned char px[2 * 3 * 4] = {255};
    int len = 0;
    // The image is 2 wide and 3 high with 4 bytes per pixel, so a row takes 8 bytes. The unequal
    // sides let the test notice swapped dimensions.
    unsigned char* mem = stbi_write_png_to_mem(px, 2 * 4, 2, 3, 4, &len);
    png.assign(reinterpret_cast<char*>(mem), len);
    // The encoder allocated this buffer and the caller must free it; png already holds its own
    // copy.
    STBIW_FREE(mem);
    http.server.Get("/avatar.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content(png, "image/png");
    });
    http.server.Get("/notimage.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>", "text/html");
    });
    http.Start();
  }
  engine::Image* MakeImage() { return engine::GameObject::Create("img")->AddComponent<engine::Image>(); }
};

TEST_F(NetSpriteTest, DownloadsSetTheSpriteAndFillTheCache) {
  auto* a = MakeImage();
  auto* b = MakeImage();
  auto* gone = MakeImage();
  auto& m = NetSpriteManager::Instance();
  m.AddSpriteToImage(http.Url("/avatar.png"), a);
  m.AddSpriteToImage(http.Url("/avatar.png"), b);  // not cached yet: downloads again
  m.AddSpriteToImage(http.Url("/avatar.png"), gone);
  // Destroyed while its download is still under way. The pointer is dead from here on, so the wait
  // below looks only at the other two images.
  engine::DestroyImmediate(gone->gameObject());
  ASSERT_TRUE(WaitReal([&] { return !a->sprite.empty() && !b->sprite.empty(); }));
  // The destroyed image's download may reach the server after the other two have landed.
  WaitReal([&] { return hits.load() >= 3; });
  // One hit for each call: requests for the same address are not merged while the first is still
  // running.
  EXPECT_EQ(hits.load(), 3);
  engine::Sprite* sp = a->GetSprite();
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(sp->width, 2);
  EXPECT_EQ(sp->height, 3);

  int calls = 0;
  // Adds 1 only for a non-null sprite, so the count checks both the call and its argument.
  m.GetOnlineSprite(http.Url("/avatar.png"), [&](engine::Sprite* s) { calls += s != nullptr; });
  EXPECT_EQ(calls, 1);  // from the cache, at once
  EXPECT_EQ(hits.load(), 3);
}

TEST_F(NetSpriteTest, ABodyThatIsNotAnImageIsLoggedAndCallsNothing) {
  engine::log::Capture log;
  int calls = 0;
  NetSpriteManager::Instance().GetOnlineSprite(http.Url("/notimage.png"), [&](engine::Sprite*) { ++calls; });
  NetSpriteManager::Instance().GetOnlineSprite(http.Url("/missing.png"), [&](engine::Sprite*) { ++calls; });
  // The two addresses fail differently: one answers with a body that does not decode, the other
  // has no route and gets a 404. Both messages must be in before the absence of calls means
  // anything.
  ASSERT_TRUE(WaitReal([&] { return log.Contains("is not an image") && log.Contains("failed"); }));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(NetSpriteManager::Instance().netSpriteDictionary.empty());
}

TEST_F(NetSpriteTest, ARendererDestroyedDuringTheDownloadIsLeftAlone) {
  // Any component with a text field named sprite will do here, so the test brings its own.
  struct FakeRenderer : engine::Component {
    std::string sprite;
  };
  auto* r = engine::GameObject::Create("r")->AddComponent<FakeRenderer>();
  auto* img = MakeImage();
  NetSpriteManager::Instance().AddSpriteToSpriteRenderer(http.Url("/avatar.png"), r);
  // The destroyed renderer can no longer show that its download ended, so this image, requested
  // after it, serves as the sign that downloads have come in.
  NetSpriteManager::Instance().AddSpriteToImage(http.Url("/avatar.png"), img);
  engine::DestroyImmediate(r->gameObject());
  ASSERT_TRUE(WaitReal([&] { return !img->sprite.empty(); }));
  Frames(2);
  // There is nothing left to inspect on the renderer; getting this far without a crash is the
  // result.
  SUCCEED();
}

}  // namespace
