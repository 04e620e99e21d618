/*
 * Steps scene fades built from a JSON template. A fade in is driven by hand through Process, while
 * a fade out starts with Prepare and runs over engine frames, through the image fade and a short
 * wait to the skeleton clips.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/resources/TemplateBuilder.h"
#include "frame/SMFadeTransition.h"
#include "frame/ZQEventManager.h"
#include "support/EngineTest.h"

using namespace VERodo;

class SMFadeTransitionTest : public EngineTest {
 protected:
  SMFadeTransition* Make(SMTransitionState state) {
    auto t = nlohmann::json::parse(R"({
      "name": "Fade",
      "components": [{"type": "SMFadeTransition", "duration": 0.5, "skeletonAnimation": "Canvas/Spine"}],
      "children": [
        {"name": "Canvas", "children": [
          {"name": "Image", "components": [{"type": "Image", "color": [0, 0, 0, 0]}]},
          {"name": "Spine", "active": false, "components": [{"type": "SkeletonAnimation", "clips": {
            "enter": {"duration": 0.2, "nodes": []}, "active": {"duration": 0.2, "nodes": []}}}]}]},
        {"name": "Camera"}]})");
    // The state is written into the template, so the component is built with it already set.
    t["components"][0]["state"] = static_cast<int>(state);
    auto* go = engine::TemplateBuilder::Build(t, nullptr, "test");
    return go->GetComponent<SMFadeTransition>();
  }
};

TEST_F(SMFadeTransitionTest, ProgressRunsBackwardsWhenFadingInAndOutPlaysEnterThenActive) {
  auto* in = Make(SMTransitionState::In);
  EXPECT_TRUE(in->Process(0.0f));
  EXPECT_FLOAT_EQ(in->progress, 1.0f);
  // Process returns true while the fade runs and false at its end; here 0.5 s uses up the whole
  // duration.
  EXPECT_FALSE(in->Process(0.5f));
  EXPECT_FLOAT_EQ(in->progress, 0.0f);

  auto* out = Make(SMTransitionState::Out);
  ASSERT_TRUE(out->image.IsValid());
  ASSERT_TRUE(out->camera.IsValid());
  out->Prepare();
  Frames(45);  // the 0.5 s image fade and the 0.1 s wait
  EXPECT_FLOAT_EQ(out->image->color.a, 1.0f);
  auto* spine = out->skeletonAnimation.Get();
  ASSERT_NE(spine, nullptr);
  EXPECT_TRUE(spine->gameObject()->activeSelf());
  // The enter clip lasts 0.2 s and then hands over to the active clip without a further call.
  EXPECT_TRUE(RunUntil([&] { return spine->CurrentAnimation(0) == "active"; }, 60));
  out->SetEnabled(false);
  EXPECT_FALSE(spine->gameObject()->activeSelf());
}
