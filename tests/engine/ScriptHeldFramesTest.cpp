// A script that asks to skip held frames does not move on while a network answer holds the
// frame loop; one that does not ask counts every frame, as before.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/app/NetworkWait.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

namespace {

class BackWatch : public engine::Component {
 public:
  int seenAt = -1;
  void Update() override {
    if (seenAt < 0 && engine::Input::BackKeyDown()) seenAt = engine::Time::frameCount();
  }
};

class ScriptHeldFrames : public EngineTest {};

TEST_F(ScriptHeldFrames, HeldFramesMoveTheScriptOnOnlyWhenItCountsThem) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skips held frames" : "counts every frame");
    auto* w = engine::GameObject::Create("watch")->AddComponent<BackWatch>();
    Frames(1);
    int start = engine::Time::frameCount();
    int base = skip ? start - engine::NetworkWait::HeldFrames() : start;
    engine::ScriptedInput::Clear();
    ASSERT_TRUE(engine::ScriptedInput::Load(
        nlohmann::json{{"skipHeldFrames", skip}, {"events", {{{"frame", base + 10}, {"back", true}}}}}));
    {
      engine::NetworkWait hold;  // a 20-frame wait on an answer
      Frames(20);
    }
    Frames(20);
    ASSERT_GE(w->seenAt, 0);
    EXPECT_NEAR(w->seenAt - start, skip ? 30 : 10, 1);
    engine::DestroyImmediate(w->gameObject());
  }
  engine::ScriptedInput::Clear();
}

}  // namespace
