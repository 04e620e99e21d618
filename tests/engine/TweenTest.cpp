/*
 * Plays tweens and sequences on game objects and checks their values at chosen frames. The loop
 * advances 1/60 s a frame, so a duration turns into a frame count: 0.5 s is 30 frames. Callbacks
 * write into locals of the test by reference, which shows how often and in what order they fire.
 * Tweens and the time scale are global state, so the fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TweenTest : public EngineTest {
 protected:
  // Tweens still running hold references to locals of a test body that has returned, so they are
  // killed before the base teardown. The scale goes back to 1 so that the next test starts at
  // normal speed.
  void TearDown() override {
    Time::SetTimeScale(1);
    Tween::KillAll();
    EngineTest::TearDown();
  }
  GameObject* Obj(const char* name = "T") { return GameObject::Create(name); }
  // Frames until pred holds; -1 when it never does within the limit.
  int FramesUntil(const std::function<bool()>& pred, int limit = 600) {
    // pred is asked before each frame, so 0 means it held already, and once more after the last
    // frame, which returns limit.
    for (int i = 0; i < limit; ++i) {
      if (pred()) return i;
      Frames(1);
    }
    return pred() ? limit : -1;
  }
};

void ExpectVec(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Turns the x axis and measures where it points, so the result lies between -180 and 180: a
// rotation of 350 degrees reads as -10.
float ZAngle(const Transform& t) {
  glm::vec3 r = t.localRotation * glm::vec3(1, 0, 0);
  return glm::degrees(std::atan2(r.y, r.x));
}

TEST_F(TweenTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
  struct Case {
    float scale;
    bool unscaled;
    int frames;  // at 60 frames a second, for a 0.5 s tween
  };
  // Frames are 0.5 s * 60 / scale when the tween follows the scale: 30 at 1, 60 at 0.5. Unscaled
  // tweens take 30 even at scale 0, where game time stands still.
  for (Case c : {Case{1, false, 30}, Case{0.5f, false, 60}, Case{0.5f, true, 30}, Case{0, true, 30}}) {
    Time::SetTimeScale(c.scale);
    GameObject* go = Obj();
    int completions = 0;
    Tween t = Tween::Move(go->transform(), {10, 0, 0}, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetUnscaled(c.unscaled)
                  .OnComplete([&] { ++completions; });
    Frames(c.frames / 2);
    EXPECT_NEAR(go->transform().position().x, 5.0f, 0.05f) << "scale " << c.scale;
    // Stops one frame short of the end, so the next frame pins the completion to the exact frame.
    Frames(c.frames / 2 - 1);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1) << "scale " << c.scale << " unscaled " << c.unscaled;
    EXPECT_FLOAT_EQ(go->transform().position().x, 10.0f);
    EXPECT_FALSE(t.IsActive());
    // Further frames must not report the end a second time.
    Frames(5);
    EXPECT_EQ(completions, 1);
    Time::SetTimeScale(1);
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndDelayWaits) {
  GameObject* go = Obj();
  Tween::LocalMoveX(go->transform(), 1.0f, 1.0f).SetDelay(0.5f);
  // The delay is 30 frames, so after 29 the tween has not moved its target.
  Frames(29);
  EXPECT_FLOAT_EQ(go->transform().localPosition.x, 0.0f);
  // 60 frames less the 30 of delay leave 0.5 s of a 1 s move: 1 - (1 - 0.5)^2 = 0.75.
  Frames(31);  // half-way: OutQuad gives 0.75
  EXPECT_NEAR(go->transform().localPosition.x, 0.75f, 0.02f);
}

TEST_F(TweenTest, EasesHitTheirEndsAndTheBacksOvershoot) {
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InExpo, Ease::OutBack, Ease::InBack, Ease::OutCirc,
                 Ease::OutCubic}) {
    // Looser than at the end, because an exponential ease of the usual form 2^(10(t - 1)) starts
    // at about 0.00098, not at 0.
    EXPECT_NEAR(EaseValue(e, 0), 0.0f, 1e-3f) << int(e);
    EXPECT_NEAR(EaseValue(e, 1), 1.0f, 1e-6f) << int(e);
  }
  // The Back eases leave the range 0 to 1 on purpose, so code that uses an eased value must not
  // assume it stays inside.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
  EXPECT_LT(EaseValue(Ease::InExpo, 0.5f), 0.05f);
}

TEST_F(TweenTest, SequenceAppendJoinInsertAndCallbackOrder) {
  GameObject* go = Obj();
  std::vector<std::string> order;
  Sequence s = Sequence::Create();
  // The timeline in seconds: move a from 0 to 0.5, the joined scale from 0 to 0.25, move b from
  // 0.5 to 1, the inserted value from 0.75 to 0.85, the callback at 1.
  s.Append(Tween::Move(go->transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { order.push_back("a"); }))
      .Join(Tween::Scale(go->transform(), 2.0f, 0.25f).OnComplete([&] { order.push_back("join"); }))
      // Relative to where the first move ended: start values are taken when an item starts.
      .Append(Tween::Move(go->transform(), {0, 1, 0}, 0.5f).SetRelative().SetEase(Ease::Linear)
                  .OnComplete([&] { order.push_back("b"); }))
      .Insert(0.75f, Tween::Value(0, 1, 0.1f, [](float) {}).OnComplete([&] { order.push_back("insert"); }))
      .AppendCallback([&] { order.push_back("callback"); })
      .OnComplete([&] { order.push_back("sequence"); });
  // Only the two appended moves make up the length; the joined and inserted items end inside it
  // and the callback takes no time.
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  // 0.25 s: the first move is half-way and the joined scale has just reached its end.
  Frames(15);
  ExpectVec(go->transform().position(), {0.5f, 0, 0}, 0.02f);
  ExpectVec(go->transform().localScale, {2, 2, 2});
  Frames(30);  // 0.75 s: the second move is half-way up from (1, 0, 0)
  ExpectVec(go->transform().position(), {1, 0.5f, 0}, 0.02f);
  Frames(16);
  ExpectVec(go->transform().position(), {1, 1, 0});
  // Items report in order of their end times, 0.25, 0.5, 0.85 and 1; at 1 the last move comes
  // before the callback, and the sequence itself comes last.
  EXPECT_EQ(order, (std::vector<std::string>{"join", "a", "insert", "b", "callback", "sequence"}));
  // Nested tweens are gone along with their sequence.
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopsRestartYoyoAndForEver) {
  GameObject* go = Obj();
  int steps = 0, done = 0;
  Tween::LocalMoveX(go->transform(), 1, 0.25f).SetEase(Ease::Linear).SetLoops(3)
      .OnStepComplete([&] { ++steps; }).OnComplete([&] { ++done; });
  // A loop takes 15 frames, so frame 23 is 8 frames into the second one: 8 / 15 = 0.53.
  Frames(23);  // 0.383 s: second loop, a third of the way
  EXPECT_NEAR(go->transform().localPosition.x, 0.53f, 0.02f);
  Frames(30);
  // The last loop counts as a step too, while completion is reported once for all three.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(done, 1);

  GameObject* yo = Obj("Yo");
  Tween y = Tween::LocalMoveX(yo->transform(), 1, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  // 15 frames out and 7 back: 1 - 7 / 15 = 0.53.
  Frames(22);  // on the way back
  EXPECT_NEAR(yo->transform().localPosition.x, 0.53f, 0.02f);
  Frames(10);
  EXPECT_FALSE(y.IsActive());
  EXPECT_FLOAT_EQ(yo->transform().localPosition.x, 0.0f);  // an even yoyo ends where it began

  GameObject* ever = Obj("Ever");
  int everSteps = 0;
  Tween e = Tween::LocalMoveX(ever->transform(), 1, 0.1f).SetLoops(-1, LoopType::Yoyo)
                .OnStepComplete([&] { ++everSteps; });
  Frames(120);
  EXPECT_TRUE(e.IsActive());
  // 0.1 s is 6 frames, so 120 frames hold 20 loops; 19 leaves room for rounding at the last one.
  EXPECT_GE(everSteps, 19);
  e.Kill(true);  // completing an endless loop ends the current loop and stops
  EXPECT_FALSE(e.IsActive());
}

TEST_F(TweenTest, SequenceLoopsAndWholeEase) {
  GameObject* go = Obj();
  int callbacks = 0, childDone = 0;
  Sequence s = Sequence::Create()
                   .Append(Tween::LocalMoveX(go->transform(), 1, 0.25f).SetEase(Ease::Linear)
                               .OnComplete([&] { ++childDone; }))
                   .Append(Tween::LocalMoveX(go->transform(), 2, 0.25f).SetEase(Ease::Linear))
                   .AppendCallback([&] { ++callbacks; })
                   .SetLoops(3, LoopType::Restart);
  // One loop is 30 frames, so this is one frame into the second: x is back near 1 / 15 = 0.07
  // instead of going on from 2.
  Frames(31);  // second loop just begun: rewound to the first item's start
  EXPECT_NEAR(go->transform().localPosition.x, 0.07f, 0.03f);
  Frames(70);
  // A nested tween reports its end again in every loop of the sequence, as the callback item does.
  EXPECT_EQ(childDone, 3);
  EXPECT_EQ(callbacks, 3);
  EXPECT_FLOAT_EQ(go->transform().localPosition.x, 2.0f);

  GameObject* yo = Obj("Yo");
  Sequence::Create()
      .Append(Tween::LocalMoveX(yo->transform(), 1, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo)
      .SetEase(Ease::InExpo);
  // Without an ease x would be at 0.5 after these 15 frames.
  Frames(15);  // InExpo over the whole: barely moved at a quarter... of a forward pass at half
  EXPECT_LT(yo->transform().localPosition.x, 0.05f);
  Frames(46);
  EXPECT_FLOAT_EQ(yo->transform().localPosition.x, 0.0f);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensSilently) {
  GameObject* go = Obj();
  GameObject* other = Obj("Other");
  int completions = 0;
  Tween t = Tween::Move(go->transform(), {5, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
  // A sequence keeps going past a nested tween whose target is gone.
  Sequence s = Sequence::Create()
                   .Append(Tween::Scale(go->transform(), 3.0f, 0.2f))
                   .Join(Tween::Scale(other->transform(), 2.0f, 0.2f))
                   .OnComplete([&] { ++completions; });
  // Gets all the tweens under way first, so the target disappears in mid-flight.
  Frames(3);
  Destroy(go);
  // 23 frames in all: past the sequence's 0.2 s but short of the 30 that t needs, so t can be
  // inactive only because it was killed.
  Frames(20);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completions, 1);  // only the sequence
  ExpectVec(other->transform().localScale, {2, 2, 2});
}

TEST_F(TweenTest, KillTweensOfReachesComponentsAndSequencesAndCanComplete) {
  GameObject* go = Obj();
  auto* img = go->AddComponent<Image>();
  img->fillAmount = 0;
  Tween fill = Tween::FillAmount(*img, 1.0f, 1.0f);
  Sequence seq = Sequence::Create().Append(Tween::Scale(go->transform(), 2.0f, 1.0f));
  GameObject* other = Obj("Other");
  Tween kept = Tween::Move(other->transform(), {1, 1, 1}, 1.0f);
  Frames(2);
  // The image's tween is found through the object that owns the component. The sequence counts as
  // one, found through its nested scale tween.
  EXPECT_EQ(Tween::KillTweensOf(go), 2);
  EXPECT_FALSE(fill.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_TRUE(kept.IsActive());

  int done = 0;
  Tween c = Tween::Fade(*img, 0.25f, 1.0f).OnComplete([&] { ++done; });
  // With true the tween jumps to its end value and reports completion inside this call, without a
  // frame passing.
  EXPECT_EQ(Tween::KillTweensOf(img, true), 1);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(img->color.a, 0.25f);
  EXPECT_FALSE(c.IsActive());
}

TEST_F(TweenTest, PauseStopsTimeAndPlayResumes) {
  GameObject* go = Obj();
  Tween t = Tween::LocalMoveX(go->transform(), 1, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  t.Pause();
  float at = go->transform().localPosition.x;
  // Longer than the whole tween, so time that still ran during the pause would carry it to its
  // end.
  Frames(60);
  EXPECT_FLOAT_EQ(go->transform().localPosition.x, at);
  EXPECT_TRUE(t.IsActive());
  t.Play();
  // The 15 frames before the pause and these 15 make up the full 0.5 s.
  Frames(15);
  EXPECT_FLOAT_EQ(go->transform().localPosition.x, 1.0f);
}

TEST_F(TweenTest, RotationsShortestWayAndRelativeSpinsPast360) {
  GameObject* go = Obj();
  go->transform().SetLocalEulerAngles({0, 0, 350});
  Tween::LocalRotate(go->transform(), {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
  // Half of the 20 degrees from 350 to 10 is 0; the long way round would be at 180 here.
  Frames(30);
  EXPECT_NEAR(ZAngle(go->transform()), 0.0f, 0.5f);  // through 0, not the long way via 180
  Frames(30);

  GameObject* wheel = Obj("Wheel");
  std::vector<float> seen;
  // 810 degrees are two and a quarter turns. The end rotation alone equals a plain 90, so the
  // turns show only in the angles recorded on the way.
  Tween::LocalRotateBy(wheel->transform(), {0, 0, 720 + 90}, 1.0f).SetEase(Ease::Linear)
      .OnUpdate([&] { seen.push_back(ZAngle(wheel->transform())); });
  Frames(60);
  EXPECT_NEAR(ZAngle(wheel->transform()), 90.0f, 0.1f);
  // Two whole turns on the way: the angle wraps from +180 to -180 at least twice.
  int wraps = 0;
  // A frame adds 13.5 degrees, so a drop of more than 180 can only be the jump from +180 to -180.
  // It comes as the turn passes 180 and 540 degrees.
  for (size_t i = 1; i < seen.size(); ++i)
    if (seen[i] < seen[i - 1] - 180) ++wraps;
  EXPECT_GE(wraps, 2);
}

TEST_F(TweenTest, ShakesAndPunchesSettleOnTheStart) {
  GameObject* go = Obj();
  // A start other than 1 tells settling on the start value apart from settling on the default
  // scale.
  go->transform().localScale = glm::vec3(1.5f);
  float maxDev = 0;
  Tween::ShakeScale(go->transform(), 0.8f, 1.0f, 10, 90, true).OnUpdate([&] {
    maxDev = std::max(maxDev, glm::length(go->transform().localScale - glm::vec3(1.5f)));
  });
  GameObject* p = Obj("Pointer");
  float maxAngle = 0;
  Tween::PunchRotation(p->transform(), {0, 0, 30}, 1.0f, 0, 1).OnUpdate([&] {
    maxAngle = std::max(maxAngle, std::abs(ZAngle(p->transform())));
  });
  // Outlasts both effects, so the checks below see the largest swing of each and the value it came
  // to rest on.
  Frames(70);
  EXPECT_GT(maxDev, 0.1f);
  ExpectVec(go->transform().localScale, glm::vec3(1.5f));
  EXPECT_GT(maxAngle, 20.0f);
  // The punch swings close to its 30 degrees but hardly past them.
  EXPECT_LE(maxAngle, 30.5f);
  EXPECT_NEAR(ZAngle(p->transform()), 0.0f, 1e-3f);
}

TEST_F(TweenTest, CatmullRomPathPassesThroughItsPoints) {
  GameObject* go = Obj();
  go->transform().SetPosition({0, 0, 0});
  const glm::vec3 mid(1, 2, 0.5f), end(2, 0, 1);
  // Holds the nearest approach to mid over all frames, starting from a distance no frame will
  // reach.
  float closest = 1e9f;
  Tween::Path(go->transform(), {glm::vec3(0), mid, end}, 0.5f, PathType::CatmullRom, 10)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { closest = std::min(closest, glm::length(go->transform().position() - mid)); });
  // Both legs are equally long, so the path is near mid at about frame 15. Positions are sampled
  // once a frame, hence a tolerance of 0.1 there, while the end must be met closely.
  Frames(31);
  EXPECT_LT(closest, 0.1f);
  ExpectVec(go->transform().position(), end);
}

TEST_F(TweenTest, NumberTweensCountAndTargetlessOnesRunToTheEnd) {
  int shown = 0;
  std::vector<int> values;
  // The start value comes from the getter, here 0, and whole numbers go out through the setter;
  // the sorted check below shows that the count never steps back.
  Tween::To([&] { return shown; }, [&](int v) { shown = v; values.push_back(v); }, 100, 1.0f).SetEase(Ease::Linear);
  float v = 1;
  Tween::Value(1, 0, 1.0f, [&](float x) { v = x; });
  bool called = false;
  Tween::DelayedCall(0.5f, [&] { called = true; });
  // The delayed call is due at frame 30: not yet after 29 frames, done one frame later.
  Frames(29);
  EXPECT_FALSE(called);
  Frames(1);
  EXPECT_TRUE(called);
  Frames(31);
  EXPECT_EQ(shown, 100);
  EXPECT_FLOAT_EQ(v, 0.0f);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST_F(TweenTest, ACallbackMayStartKillOrChainTweens) {
  GameObject* go = Obj();
  std::vector<int> order;
  Tween second;
  // The completion callback starts a new tween on the same transform. It begins at the 1 that the
  // first one reached and ends at 3.
  Tween::LocalMoveX(go->transform(), 1, 0.1f).OnComplete([&] {
    order.push_back(1);
    second = Tween::LocalMoveX(go->transform(), 3, 0.1f).OnComplete([&] { order.push_back(2); });
  });
  Tween victim = Tween::LocalMoveY(go->transform(), 1, 1.0f);
  // Fires after 3 of the victim's 60 frames, when y is about 0.1. Left alone, the default ease
  // would have y at about 0.56 by frame 20, above the 0.5 checked below.
  Tween::DelayedCall(0.05f, [&] { victim.Kill(); });
  Frames(20);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FLOAT_EQ(go->transform().localPosition.x, 3.0f);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_LT(go->transform().localPosition.y, 0.5f);
}

}  // namespace

namespace {
// The HUD's added-time clock: a shake, then a move whose end is reported, with a scale
// inserted inside the move. The float timeline once stopped the move a hair short of its end,
// so its completion never came and a level with the timer booster never started.
TEST_F(TweenTest, AnItemAfterAnotherInASequenceReportsItsEnd) {
  // The shake runs from 0 to 0.8 s, the move from 0.8 to 1.8 and the inserted scale from 1.0 to
  // 1.8, so move and scale end together with the sequence. Sums such as 0.8f + 1.0f are rounded,
  // and the move's end must be reached and reported all the same.
  GameObject* g = Obj();
  bool arrived = false;
  Sequence::Create()
      .Append(Tween::ShakeScale(g->transform(), 0.8f, 1.0f, 10, 90, true))
      .Append(Tween::Move(g->transform(), glm::vec3(3, 0, 0), 1.0f).SetEase(Ease::InExpo).OnComplete([&] {
        arrived = true;
      }))
      .Insert(1.0f, Tween::Scale(g->transform(), 0.5f, 0.8f));
  // The end is due at about frame 108, well inside the limit of 200; -1 would mean the completion
  // never came.
  EXPECT_GE(FramesUntil([&] { return arrived; }, 200), 0);
  ExpectVec(g->transform().position(), glm::vec3(3, 0, 0));
}
}  // namespace
