// The typed JSON reader every outside-input reader goes through: kinds, ranges, defaults.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

using engine::JsonAs;
using engine::JsonReader;
using nlohmann::json;

namespace {

TEST(JsonRead, EachKindTakesOnlyValuesItCanHold) {
  struct Case {
    const char* text;
    bool asBool, asInt, asInt64, asFloat, asString;
  } cases[] = {
      {"true", true, false, false, false, false},
      {"7", false, true, true, true, false},
      {"-5", false, true, true, true, false},
      {"7.0", false, true, true, true, false},  // integral floating values count as integers
      {"7.5", false, false, false, true, false},
      {"\"7200\"", false, false, false, false, true},
      {"2147483648", false, false, true, true, false},   // one past int
      {"-2147483649", false, false, true, true, false},
      {"9223372036854775808", false, false, false, true, false},  // one past int64_t
      {"1e300", false, false, false, false, false},  // finite, but no float holds it
      {"null", false, false, false, false, false},
      {"[1]", false, false, false, false, false},
      {"{}", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    json v = json::parse(c.text);
    bool b = false;
    int i = 11;
    int64_t l = 11;
    float f = 11;
    std::string s = "keep";
    EXPECT_EQ(JsonAs(v, b), c.asBool);
    EXPECT_EQ(JsonAs(v, i), c.asInt);
    EXPECT_EQ(JsonAs(v, l), c.asInt64);
    EXPECT_EQ(JsonAs(v, f), c.asFloat);
    EXPECT_EQ(JsonAs(v, s), c.asString);
    // A refused value leaves the default alone.
    EXPECT_TRUE(c.asInt || i == 11);
    EXPECT_TRUE(c.asInt64 || l == 11);
    EXPECT_TRUE(c.asFloat || f == 11);
    EXPECT_TRUE(c.asString || s == "keep");
  }
  std::vector<int> list{9};
  EXPECT_FALSE(JsonAs(json::parse(R"([1, "2", 3])"), list));
  EXPECT_EQ(list, std::vector<int>{9});  // all or nothing
  EXPECT_TRUE(JsonAs(json::parse("[1, 2.0, 3]"), list));
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

TEST(JsonRead, ReaderKeepsDefaultsLogsEachProblemAndKeepsTheFirst) {
  json j = json::parse(R"({"delay": "7200", "title": "Hi", "frames": 2000000000, "gone": null, "nested": 5})");
  engine::log::Capture cap;
  JsonReader r(j, "NOTIFY: n.json");
  EXPECT_EQ(r.Get("delay", int64_t{3}), 3);
  EXPECT_EQ(r.Get("title", ""), "Hi");
  EXPECT_EQ(r.Get("frames", 10, 1, 3600), 10);
  EXPECT_EQ(r.Get("gone", 4), 4);     // null: the default, no problem
  EXPECT_EQ(r.Get("missing", 5), 5);  // missing: the same
  EXPECT_EQ(r.Object("nested"), nullptr);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.Problem(), "\"delay\" is not an integer");
  EXPECT_TRUE(cap.Contains("NOTIFY: n.json: \"delay\" is not an integer; default kept"));
  EXPECT_TRUE(cap.Contains("NOTIFY: n.json: \"frames\" is outside 1..3600; default kept"));
  EXPECT_TRUE(cap.Contains("NOTIFY: n.json: \"nested\" is not an object; default kept"));
  EXPECT_EQ(cap.Count("default kept"), 3);

  // Without a prefix nothing is logged: the caller reports Problem().
  cap.Clear();
  json notObject = json::parse("[1]");
  JsonReader quiet(notObject);
  EXPECT_EQ(quiet.Get("delay", 1), 1);
  EXPECT_EQ(quiet.Problem(), "not a JSON object");
  EXPECT_TRUE(cap.Lines().empty());
}

}  // namespace
