/*
 * Plays the clips of a small JSON rig and checks poses, completion events and log lines. The tests
 * build the rig from its template, start a clip by code or by the animationName field, and step
 * time with Frames, one frame being 1/60 s. Expected values follow from the keys in the rig, so
 * changing its times or positions also changes the frame counts and numbers in the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A curtain-like rig: "enter" slides the panel in and fades the root in, "active" bobs it.
const char* kRig = R"({
  "name": "Curtain",
  "components": [{"type": "CanvasGroup", "alpha": 0},
    {"type": "SkeletonAnimation", "clips": {
      "enter": {"nodes": [
        {"node": "Panel", "keys": [{"t": 0, "position": [0, 10, 0]}, {"t": 0.5, "position": [0, 0, 0]}]},
        {"node": "", "keys": [{"t": 0, "alpha": 0}, {"t": 0.25, "alpha": 1}]}]},
      "active": {"duration": 1.0, "nodes": [
        {"node": "Panel", "keys": [{"t": 0, "position": [0, 0, 0]}, {"t": 0.5, "position": [0, 1, 0]},
                                   {"t": 1.0, "position": [0, 0, 0]}]}]},
      "spin": {"duration": 0.5, "nodes": [
        {"node": "Panel", "keys": [{"t": 0, "rotation": [0, 0, 0]}, {"t": 0.5, "rotation": [0, 0, 90], "ease": "OutQuad"}]}]}
    }}],
  "children": [{"name": "Panel"}]
})";

class AnimationTest : public EngineTest {
 protected:
  GameObject* Rig() { return TemplateBuilder::Build(nlohmann::json::parse(kRig), nullptr, "test rig"); }
};

TEST_F(AnimationTest, EnterThenActiveOnOneTrack) {
  GameObject* root = Rig();
  auto* anim = root->GetComponent<SkeletonAnimation>();
  ASSERT_NE(anim, nullptr);
  Transform& panel = root->FindChild("Panel")->transform();
  std::vector<std::string> events;
  anim->SetCompleteListener([&](int track, const std::string& clip) { events.push_back(std::to_string(track) + clip); });
  // The clip's own callback runs before the listener and already starts the next clip on the same
  // track. The listener still names the clip that ended.
  ASSERT_TRUE(anim->SetAnimation(0, "enter", false, [&] {
    events.push_back("enter done");
    anim->SetAnimation(0, "active", false);
  }));
  EXPECT_FLOAT_EQ(panel.localPosition.y, 10.0f);  // the first pose is applied at once
  Frames(15);
  // 15 frames are 0.25 s, half of the 0.5 s slide from 10 to 0; the alpha key at 0.25 s is reached
  // too.
  EXPECT_NEAR(panel.localPosition.y, 5.0f, 0.1f);
  EXPECT_NEAR(root->GetComponent<CanvasGroup>()->alpha, 1.0f, 1e-4f);
  Frames(15);
  EXPECT_EQ(events, (std::vector<std::string>{"enter done", "0enter"}));
  EXPECT_EQ(anim->CurrentAnimation(0), "active");
  Frames(30);
  EXPECT_NEAR(panel.localPosition.y, 1.0f, 0.05f);
  Frames(40);
  EXPECT_FALSE(anim->IsPlaying(0));  // not looping: it ends and holds its last pose
  EXPECT_NEAR(panel.localPosition.y, 0.0f, 1e-4f);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(AnimationTest, LoopingCompletesEveryLoopAndHigherTracksWin) {
  GameObject* root = Rig();
  auto* anim = root->GetComponent<SkeletonAnimation>();
  int loops = 0;
  anim->SetAnimation(1, "active", true, [&] { ++loops; });
  Frames(150);  // 2.5 s of a 1 s loop
  EXPECT_EQ(loops, 2);
  EXPECT_TRUE(anim->IsPlaying(1));
  // Track 3 keys the same node: it is applied after track 1.
  anim->SetAnimation(3, "enter", false);
  // 31 frames pass the 0.5 s end of "enter", so track 3 holds y 0. Track 1 is then near 3.02 s,
  // where "active" alone gives about 0.03, so the tight tolerance shows that a finished track
  // still wins until it is cleared.
  Frames(31);
  EXPECT_NEAR(root->FindChild("Panel")->transform().localPosition.y, 0.0f, 1e-4f);
  anim->ClearTrack(3);
  Frames(15);
  EXPECT_GT(root->FindChild("Panel")->transform().localPosition.y, 0.1f);
}

TEST_F(AnimationTest, UnknownClipsAndMissingNodesAreLogged) {
  log::Capture cap;
  GameObject* root = Rig();
  auto* anim = root->GetComponent<SkeletonAnimation>();
  EXPECT_FALSE(anim->SetAnimation(0, "work", false));
  EXPECT_TRUE(cap.Contains("ANIM: no clip 'work' on Curtain"));
  anim->clips["work"] = nlohmann::json::parse(R"({"nodes": [{"node": "Door", "keys": [{"t": 0, "scale": [2, 2, 2]}]}]})");
  EXPECT_TRUE(anim->SetAnimation(2, "work", false));  // edited data is read again
  EXPECT_TRUE(cap.Contains("keys a missing node Door"));
  // The only key is at 0 and no duration is given, so the clip ends at once.
  Frames(2);
  EXPECT_FALSE(anim->IsPlaying(2));
}

TEST_F(AnimationTest, ClipsSurviveCloningAndStartFromTheEditorField) {
  nlohmann::json rig = nlohmann::json::parse(kRig);
  rig["components"][1]["animationName"] = "spin";
  GameObject* root = TemplateBuilder::Build(rig, nullptr, "test rig");
  GameObject* copy = Instantiate(root);
  // Just past the 0.5 s of "spin": a looping clip would have wrapped back towards 0 instead of
  // holding 90.
  Frames(31);
  for (GameObject* g : {root, copy}) {
    glm::vec3 e = g->FindChild("Panel")->transform().localEulerAngles();
    EXPECT_NEAR(e.z, 90.0f, 0.01f) << g->name();
  }
}

}  // namespace
