// Every reader of outside JSON, fed a value of the wrong type (or an absurd one): it neither
// throws nor crashes, keeps its default, and says what it ignored.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Font.h"
#include "match/Booster.h"
#include "match/CameraMove.h"
#include "match/GameController.h"
#include "services/BackGroundManager.h"
#include "services/Msg.h"
#include "support/EngineTest.h"

using nlohmann::json;

namespace {

// Hands a component the structured ("json") fields of an object, as a template would,
// without building the component into a scene.
class JsonFields : public engine::FieldVisitor {
 public:
  explicit JsonFields(json values) : values_(std::move(values)) {}
  void Field(const char* n, json& v) override {
    // A name that is absent leaves the component's value alone, so its own default stays visible
    // to the test.
    if (values_.contains(n)) v = values_[n];
  }
  // The other overloads do nothing, so fields of these kinds keep the values the component was
  // constructed with.
  void Field(const char*, bool&) override {}
  void Field(const char*, int&) override {}
  void Field(const char*, float&) override {}
  void Field(const char*, double&) override {}
  void Field(const char*, std::string&) override {}
  void Field(const char*, glm::vec2&) override {}
  void Field(const char*, glm::vec3&) override {}
  void Field(const char*, glm::vec4&) override {}
  void Field(const char*, std::vector<int>&) override {}
  void Field(const char*, std::vector<float>&) override {}
  void Field(const char*, std::vector<std::string>&) override {}
  void Field(const char*, engine::RefBase&) override {}
  void Field(const char*, std::vector<engine::ObjectRef>&) override {}

 private:
  json values_;
};

// The font library and the storage root are shared by the whole process, so the helpers shut the
// library down before they change folders or expect a fresh start.
class WrongTypeReads : public EngineTest {
 protected:
  void TearDown() override {
    engine::FontLibrary::Shutdown();  // the next user starts from its own folder's cache
    EngineTest::TearDown();
  }
  // The font cache of a clean start in this folder, as fontconfig answered.
  json CleanFontCache() {
    engine::FontLibrary::Shutdown();
    // An EXPECT, because ASSERT cannot be used in a function that returns a value. A failed start
    // is caught by the caller's check for "stamp".
    EXPECT_TRUE(engine::FontLibrary::Init()) << "no system font";
    auto text = engine::Storage::Read(engine::Storage::Path("cache/fonts.json"));
    return text ? json::parse(*text) : json::object();
  }
  // Starts the font library on a storage folder holding this cache file. True when it
  // draws a glyph and wrote a clean cache back.
  bool StartFontsWith(const json& cache) {
    // The order matters: the library is stopped, the root moved and the file written before Init,
    // so that Init meets the damaged cache.
    engine::FontLibrary::Shutdown();
    engine::Storage::SetRoot(MakeTempDir("fonts"));
    EXPECT_TRUE(engine::Storage::WriteAtomic(engine::Storage::Path("cache/fonts.json"), cache.dump()));
    // Reading a glyph as well shows that the library is usable after the bad cache and did not
    // merely start.
    if (!engine::FontLibrary::Init() || !engine::FontLibrary::Glyph('A', 24, false).found) return false;
    auto again = engine::Storage::Read(engine::Storage::Path("cache/fonts.json"));
    // With exceptions off, unreadable text gives a discarded value, which is not an object and so
    // makes the result false.
    json j = again ? json::parse(*again, nullptr, false) : json();
    // The object test must come first, as indexing any other kind by key would throw. A missing
    // key is added as null and fails its type test.
    return j.is_object() && j["stamp"].is_string() && j["names"].is_object();
  }
  // Every remembered family, answered by entry.
  static json EveryName(json cache, const json& entry) {
    // The cache parameter is a copy, so the caller's clean one can serve several cases.
    for (auto& [name, e] : cache["names"].items()) e = entry;
    return cache;
  }
};

TEST_F(WrongTypeReads, EachReaderKeepsItsDefaultAndSaysWhatItIgnored) {
  json clean = CleanFontCache();
  // Names must not be empty, or EveryName would have nothing to replace and the face index cases
  // would test an unchanged cache.
  ASSERT_TRUE(clean.contains("stamp") && !clean["names"].empty());
  // A face file the library really uses, so that the index is the only wrong part of the entry.
  std::string face = engine::FontLibrary::FaceFiles().at(0);
  auto script = [](const char* text) { return engine::ScriptedInput::Load(json::parse(text)); };

  struct Case {
    // A case passes when run returns true without throwing and the log holds the given text; a
    // null text skips the log check.
    const char* reader;
    std::function<bool()> run;  // true: no harm done, defaults kept
    const char* logged;
  } cases[] = {
      {"font cache: stamp as a number",
       [&] { return StartFontsWith({{"stamp", 5}, {"names", clean["names"]}}); }, "cache/fonts.json is damaged"},
      {"font cache: face index as a text",
       [&] { return StartFontsWith(EveryName(clean, json::array({face, "0"}))); }, "cache/fonts.json is damaged"},
      {"font cache: negative face index",
       [&] { return StartFontsWith(EveryName(clean, json::array({face, -5}))); }, "is not [file, index >= 0]"},
      {"notifications: delay as a text",
       [&] {
         engine::Storage::WriteAtomic(engine::Storage::Path("notifications.json"),
                                      R"([{"title": "T", "delay": "7200", "fireAt": 5}])");
         auto list = engine::LocalNotifications::Pending();
         // Only the bad field is lost: the entry stays in the list with its title and fireAt, and
         // the delay falls back to 0.
         return list.size() == 1 && list[0].title == "T" && list[0].delaySeconds == 0 && list[0].fireAt == 5;
       },
       "\"delay\" is not an integer"},
      {"script: finger as a text",
       [&] { return script(R"({"events": [{"frame": 1, "tap": [5, 5], "finger": "1"}]})"); },
       "\"finger\" is not an integer"},
      {"script: drag frames as a text",
       [&] {
         return script(R"({"events": [{"frame": 1, "drag": {"from": [0, 0], "to": [9, 9], "frames": "20"}}]})");
       },
       "\"frames\" is not an integer"},
      {"script: a drag of 2000000000 frames",
       [&] {
         // Drops events left by earlier cases, since Active is asked at the end about this drag
         // alone.
         engine::ScriptedInput::Clear();
         if (!script(R"({"events": [{"frame": 0, "drag": {"from": [0, 0], "to": [9, 9], "frames": 2000000000}}]})"))
           return false;
         // Down, one move per frame up to the cap, then the release.
         for (int f = 0; f <= engine::ScriptedInput::kMaxDragFrames + 1; ++f) engine::ScriptedInput::Feed(f);
         // With the cap at 3600 the loop feeds frames 0 to 3601: press on 0, moves on 1 to 3600,
         // release on 3601. Nothing may be left after that.
         return !engine::ScriptedInput::Active();
       },
       "cut to 3600"},
      {"template: node name as a number",
       [&] {
         auto* go = engine::TemplateBuilder::Build(json::parse(R"({"name": 5})"), nullptr, "Test/Node");
         // The node is still built, under the default name.
         return go && go->name() == "GameObject";
       },
       "a node's name is not a text"},
      {"template: integer beyond 32 bits",
       [&] {
         auto* go = engine::TemplateBuilder::Build(
             json::parse(R"({"components": [{"type": "Booster", "id": 1000000000000}]})"), nullptr, "Test/Big");
         // 1000000000000 is above 2147483647, the largest 32-bit integer. The id keeps its default
         // of 1 and is not cut down to some other number.
         return go && go->GetComponent<Booster>() && go->GetComponent<Booster>()->id == 1;
       },
       "field Booster.id is not an integer"},
      {"template: layer beyond the 32 layers",
       [&] {
         auto* go = engine::TemplateBuilder::Build(json::parse(R"({"layer": 40})"), nullptr, "Test/Layer");
         // Layers run from 0 to 31, so 40 is refused and the object stays on layer 0.
         return go && go->layer() == 0;
       },
       "layer 40 is not 0..31"},
      {"animation clip: node name and alpha of the wrong kind",
       [&] {
         auto* a = engine::GameObject::Create("Anim")->AddComponent<engine::SkeletonAnimation>();
         a->clips = json::parse(R"({"open": {"nodes": [{"node": 5, "keys": [{"t": 1, "alpha": "1"}]}],
                                              "duration": "2"}})");
         // The clip survives its bad parts. Its duration is 1, not the 2 given as text; the only
         // key lies at time 1.
         return a->HasAnimation("open") && a->Duration("open") == 1.0f;
       },
       "\"node\" is not a text"},
      {"server message: Coin as a text",
       [&] {
         auto d = Msg::Decode(Msg::Type::UserData, json::parse(R"({"name": "UserData", "Coin": "3"})"));
         // Decode returns an empty result that carries the reason, so the case compares the error
         // itself.
         return !d && d.error == "\"Coin\" is not an integer";
       },
       nullptr},  // the caller logs the reason
      {"field controller: spawn box bound as a text",
       [&] {
         // The component is made without a game object, and c must stay in scope because gc only
         // refers to it.
         auto c = engine::ComponentRegistry::Create("GameController");
         auto& gc = static_cast<GameController&>(*c);
         JsonFields v(json::parse(R"({"BornConfig": {"xMax": "7", "xMin": -3}})"));
         gc.VisitFields(v);
         // The bad xMax is compared with a fresh BornConfig, so the case holds if that default
         // changes. The good xMin beside it must still be read.
         return gc.bornConfig.xMax == BornConfig{}.xMax && gc.bornConfig.xMin == -3;
       },
       "BornConfig: \"xMax\" is not a number"},
      {"camera: shake time as a text",
       [&] {
         VERodo::CameraMove cam;
         JsonFields v(json::parse(R"({"smallCameraShakeConfig": {"shakeTime": "1", "shakeAmount": 0.5}})"));
         cam.VisitFields(v);
         // The same rule inside one config: shakeTime stays 0 while its valid neighbour
         // shakeAmount is taken.
         return cam.smallCameraShakeConfig.shakeTime == 0 && cam.smallCameraShakeConfig.shakeAmount == 0.5f;
       },
       "\"shakeTime\" is not a number"},
      {"scrolling background: direction as a text",
       [&] {
         auto* go = engine::TemplateBuilder::Build(json::parse(R"({"components": [{"type": "BackGroundManager",
             "movingObjects": [{"moveDirection": "3", "boundExtra": 2}]}]})"),
                                                   nullptr, "Test/Background");
         auto* bg = go ? go->GetComponent<VERodo::BackGroundManager>() : nullptr;
         // The size check comes before the indexing, and it also shows that a bad direction does
         // not drop the whole entry.
         return bg && bg->movingObjectList.size() == 1 &&
                bg->movingObjectList[0].moveDirection == VERodo::Direction::None &&
                bg->movingObjectList[0].boundExtra == 2;
       },
       "\"moveDirection\" is not an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader);
    // A new capture for each case, so a message logged by one cannot satisfy the next.
    engine::log::Capture cap;
    // Starts as false, so a run that throws also fails the check after it.
    bool fine = false;
    EXPECT_NO_THROW(fine = c.run());
    EXPECT_TRUE(fine);
    EXPECT_TRUE(!c.logged || cap.Contains(c.logged)) << c.logged;
  }
}

// A damaged font cache is reported once and replaced, so the next start is quiet.
TEST_F(WrongTypeReads, DamagedFontCacheIsLoggedOnceAndReplaced) {
  // Done before the capture starts, so nothing logged by this clean start is counted.
  CleanFontCache();
  engine::log::Capture cap;
  ASSERT_TRUE(StartFontsWith(json{{"stamp", 5}}));
  // Another font request after the start must not report the same damage a second time.
  engine::FontLibrary::CanCreateFont({"sans-serif"});
  EXPECT_EQ(cap.Count("cache/fonts.json is damaged"), 1);
  // Another folder and back: the replaced file is read afresh, and it is clean.
  cap.Clear();
  engine::FontLibrary::Shutdown();
  // Remembers the folder where the damaged cache was replaced, to come back to it below.
  auto root = engine::Storage::Root();
  // Going through a second folder makes the library drop what it holds in memory, so the last Init
  // has to read the replaced file.
  engine::Storage::SetRoot(MakeTempDir("other"));
  engine::FontLibrary::CanCreateFont({"sans-serif"});
  engine::Storage::SetRoot(root);
  ASSERT_TRUE(engine::FontLibrary::Init());
  // The capture was cleared after the first report, so one more here would mean the damaged file
  // was still in place.
  EXPECT_EQ(cap.Count("is damaged"), 0);
}

}  // namespace
