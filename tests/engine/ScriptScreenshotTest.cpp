// The script step that asks for a screenshot of one frame: taken once on that frame, and only
// for a .png path.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/ScriptedInput.h"

TEST(ScriptScreenshot, AskedOnItsFrameOnceAndOnlyForPng) {
  engine::ScriptedInput::Clear();
  ASSERT_TRUE(engine::ScriptedInput::Load(nlohmann::json::parse(
      R"({"events": [{"frame": 5, "screenshot": "a.png"}, {"frame": 6, "screenshot": "b.txt"},
                     {"frame": 7, "screenshot": 3}]})")));
  engine::ScriptedInput::Feed(4);
  EXPECT_FALSE(engine::ScriptedInput::TakeScreenshot());
  engine::ScriptedInput::Feed(5);
  auto png = engine::ScriptedInput::TakeScreenshot();
  ASSERT_TRUE(png);
  EXPECT_EQ(png->string(), "a.png");
  EXPECT_FALSE(engine::ScriptedInput::TakeScreenshot());
  engine::ScriptedInput::Feed(6);
  engine::ScriptedInput::Feed(7);
  EXPECT_FALSE(engine::ScriptedInput::TakeScreenshot());
  EXPECT_FALSE(engine::ScriptedInput::Active());
  engine::ScriptedInput::Clear();
}
