/*
 * Boots the game frame by frame in offline mode, then checks stage order, teardown order, the
 * stored boot count and the curtain that covers scene changes. The boot tests enter through
 * StartGame and step frames until the framework or the home scene reports ready. The curtain tests
 * load scene 0 but remove its StartScene object, so that only the test drives the curtain.
 * Teardown hooks registered at file level write to one log shared by the whole process, which
 * therefore has to be cleared before a test counts its entries.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/resources/Resources.h"
#include "frame/BootStages.h"
#include "app/GameEntry.h"
#include "frame/Scenes.h"
#include "frame/Transition.h"
#include "frame/VERodoData.h"
#include "frame/VERodoFramework.h"
#include "services/AudioManager.h"
#include "services/PluginManager.h"
#include "support/EngineTest.h"

using namespace VERodo;

namespace {
// Tolerates a missing active scene, so it can be polled from the first frame of a run.
bool AtHome() {
  auto* s = engine::SceneManager::GetActiveScene();
  return s && s->name() == "Home";
}

// Two stages without teardowns of their own note when theirs would run, and what was left.
struct TornDown {
  BootStage stage;
  bool audioOpen;
  bool adsManager;
};
// A function-local static is built on first use, so the hooks can reach the log whatever the order
// of static initialisation.
std::vector<TornDown>& TornLog() {
  static std::vector<TornDown> v;
  return v;
}
// Samples audio and ads at the moment of the call; read after the shutdown, both would be gone for
// either stage.
void NoteTeardown(BootStage s) {
  TornLog().push_back({s, engine::AudioDevice::IsOpen(), PluginManager::Instance().adsManager != nullptr});
}
}  // namespace

// These two stages lie on either side of audio and ads in the making order, so their entries
// bracket the teardown of both services.
PAIRFALL_BOOT_TEARDOWN(BootStage::LTLocalization, [] { NoteTeardown(BootStage::LTLocalization); })
PAIRFALL_BOOT_TEARDOWN(BootStage::ClaimTimerHelper, [] { NoteTeardown(BootStage::ClaimTimerHelper); })

class BootTest : public EngineTest {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp: App::Init takes the options as an argument, so a later
    // change would not reach a running engine.
    options.offline = true;
    EngineTest::SetUp();
  }
};

TEST_F(BootTest, StartSceneBootsOnceAndReachesHomeThroughTheCurtain) {
  ASSERT_EQ(StartGame({}), 0);
  bool sawCurtain = false;
  bool home = RunUntil([&] {
    // The curtain is up only in between, so it is noted at each poll; once the loop has ended it
    // is down again. The null check covers the polls before a Transition exists.
    if (auto* t = Transition::Instance(); t && t->IsCurtainUp()) sawCurtain = true;
    return AtHome() && Transition::Instance() && !Transition::Instance()->IsCurtainUp();
  }, 400);
  ASSERT_TRUE(home);
  EXPECT_TRUE(sawCurtain);
  auto* f = VERodoFramework::Instance();
  EXPECT_TRUE(f->AlreadyInit());
  EXPECT_TRUE(f->BootFinished());
  EXPECT_EQ(f->BootUpTimes(), 1);
  EXPECT_EQ(engine::Settings::GetInt("boot_up_times"), 1);
  // Stages run in their fixed order, whichever subsystems are linked in.
  auto stages = BootStages::Ordered();
  // The sizes are asserted first, so the loop below can't index past the end of RanStages.
  ASSERT_EQ(f->RanStages().size(), stages.size());
  for (size_t i = 0; i < stages.size(); ++i) EXPECT_EQ(f->RanStages()[i], stages[i].name);
  EXPECT_FALSE(engine::Input::TouchBlocked());

  int calls = 0;
  // No frame is stepped before calls is read, so the callback has to run inside Init itself. The
  // stored count staying at 1 shows that the stages did not run again.
  f->Init([&] { ++calls; });  // a second Init only calls back
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine::Settings::GetInt("boot_up_times"), 1);
}

TEST_F(BootTest, TheEndOfTheRunTearsTheServicesDownLastMadeFirst) {
  ASSERT_EQ(StartGame({}), 0);
  ASSERT_TRUE(RunUntil([] { return VERodoFramework::Exists() && VERodoFramework::Instance()->BootFinished(); }, 400));
  ASSERT_TRUE(engine::AudioDevice::IsOpen());
  ASSERT_NE(PluginManager::Instance().adsManager, nullptr);
  ASSERT_NE(AudioManager::Instance(), nullptr);
  // Shutdowns of earlier tests log here too, and the check below expects exactly two entries.
  TornLog().clear();
  engine::App::Shutdown();
  ASSERT_EQ(TornLog().size(), 2u);
  // Localisation (last made) goes while audio and ads are still there ...
  EXPECT_EQ(TornLog()[0].stage, BootStage::LTLocalization);
  EXPECT_TRUE(TornLog()[0].audioOpen);
  EXPECT_TRUE(TornLog()[0].adsManager);
  // ... the timers (made before them) only after both are gone.
  EXPECT_EQ(TornLog()[1].stage, BootStage::ClaimTimerHelper);
  EXPECT_FALSE(TornLog()[1].audioOpen);
  EXPECT_FALSE(TornLog()[1].adsManager);
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  ASSERT_TRUE(engine::App::Init(options));  // for the fixture's own shutdown
}

TEST_F(BootTest, BootCountGrowsByOnePerLaunchWithTheSameStorage) {
  ASSERT_EQ(StartGame({}), 0);
  // The test doesn't wait for the boot to finish; the count only has to be stored by now.
  Frames(5);
  engine::App::Shutdown();
  // The same options lead the second run to the same storage, where it finds 1 and stores 2.
  engine::AppOptions again = options;
  ASSERT_TRUE(engine::App::Init(again));
  ASSERT_EQ(StartGame({}), 0);
  Frames(5);
  EXPECT_EQ(engine::Settings::GetInt("boot_up_times"), 2);
  EXPECT_EQ(VERodoFramework::Instance()->BootUpTimes(), 2);
}

TEST_F(BootTest, MissingFrameworkAssetFallsBackToAnEmptyDefault) {
  auto dir = MakeTempDir("assets");
  engine::Resources::SetRoot(dir);
  // An instance loaded earlier has to be dropped, or the empty root set above would not be
  // consulted.
  VERodoData::ResetForTests();
  engine::log::Capture cap;
  VERodoData* d = VERodoData::Instance();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isDefault);
  EXPECT_TRUE(d->toneAudioClipList.empty());
  EXPECT_TRUE(cap.Contains("GameData/VERodoData"));
  // Drops the empty default as well, so that later tests don't inherit it.
  VERodoData::ResetForTests();
  std::filesystem::remove_all(dir);
}

// Hands each test the curtain of scene 0 with nothing else moving it. StartScene goes through
// DestroyImmediate before a frame is stepped, since a plain Destroy would leave it pending.
class CurtainTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SceneManager::LoadScene(0);  // holds the curtain
    engine::DestroyImmediate(engine::GameObject::Find("StartScene"));  // no boot, no trip home
    curtain = Transition::Instance();
    ASSERT_NE(curtain, nullptr);
  }
  Transition* curtain = nullptr;
};

TEST_F(CurtainTest, ProgressTargetsBelowOneJumpNextFrameAndOneTakesSixFrames) {
  curtain->FadeIn();
  curtain->ShowProgressPercent(0.3f);
  Frames(1);
  EXPECT_FLOAT_EQ(curtain->Fill(), 0.3f);
  curtain->ShowProgressPercent(0.6f);
  Frames(1);
  EXPECT_FLOAT_EQ(curtain->Fill(), 0.6f);
  // The way from 0.6 to 1 is cut into six equal steps of 0.4 / 6: the first frame gives about
  // 0.667, the fifth 0.933, the sixth 1. The seventh shows that the fill stops there.
  curtain->ShowProgressPercent(1.0f);
  std::vector<float> fills;
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    fills.push_back(curtain->Fill());
  }
  EXPECT_NEAR(fills[0], 0.6f + 0.4f / 6, 1e-4);
  EXPECT_NEAR(fills[4], 0.6f + 5 * 0.4f / 6, 1e-4);
  EXPECT_NEAR(fills[5], 1.0f, 1e-4);
  EXPECT_NEAR(fills[6], 1.0f, 1e-4);
  curtain->ShowProgressPercent(0.2f);  // never lowers the fill
  Frames(2);
  EXPECT_NEAR(curtain->Fill(), 1.0f, 1e-4);
}

TEST_F(CurtainTest, CurtainBlocksTouchesFromFadeInToTheEndOfFadeOut) {
  curtain->FadeIn();
  EXPECT_TRUE(engine::Input::TouchBlocked());
  bool done = false;
  curtain->FadeOut([&] { done = true; });
  Frames(10);
  // Ten frames fall inside the fade and 25 lie past its end. Touches stay blocked for the whole
  // fade, not just until it starts.
  EXPECT_TRUE(engine::Input::TouchBlocked());
  EXPECT_FALSE(done);
  Frames(15);
  EXPECT_TRUE(done);
  EXPECT_FALSE(engine::Input::TouchBlocked());
  EXPECT_FALSE(curtain->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(curtain->background->alpha, 0.0f);
}

TEST_F(CurtainTest, WithoutFillOrBackgroundNothingIsShownAndCallbacksStillRun) {
  curtain->progress.Set(nullptr);
  curtain->ShowProgressBar(false);  // no bar: nothing to hide
  EXPECT_TRUE(curtain->progressBar.Get()->activeSelf());
  curtain->ShowProgressPercent(0.5f);
  // The request for 0.5 is dropped rather than kept for later, so the target is still 0.
  EXPECT_FLOAT_EQ(curtain->target, 0.0f);
  curtain->background.Set(nullptr);
  bool called = false;
  curtain->FadeOut(0.3f, [&] { called = true; });
  // Checked without stepping a frame: a caller that waits for the callback must not hang because
  // there is no background.
  EXPECT_TRUE(called);  // nothing to fade: at once
}

class ScenesPercentTest : public EngineTest {};

// The expected values follow from progress / 0.9, capped at 1: 0.45 gives 0.5, 0.9 gives 1, and a
// finished operation would give 1.11 but counts as 1. Steps {3, 1} thus give (1 + 0.5) / 2 = 0.75.
// An empty list counts as fully loaded.
TEST_F(ScenesPercentTest, MeanOfCappedTerms) {
  // PercentLoaded over pending operations; each term at most 1. An operation stepped 0-3
  // times stands at progress 0, 0.45, 0.9 and 1 (done).
  struct Case {
    std::vector<int> steps;
    float want;
  } cases[] = {{{}, 1.0f}, {{1}, 0.5f}, {{2}, 1.0f}, {{0, 2}, 0.5f}, {{3}, 1.0f}, {{3, 1}, 0.75f}};
  engine::log::Capture quiet;  // the operations load an empty scene (no such build index)
  Scenes* s = Scenes::Instance();
  for (auto& c : cases) {
    std::vector<std::shared_ptr<engine::AsyncOperation>> ops(c.steps.size());
    // Update steps all pending operations at once, so different progress needs staggered starts.
    // An operation that wants n steps is made in round n, just before that round's Update, and
    // then sees n updates; those made in round 0 see none.
    for (int round = 3; round >= 0; --round) {
      for (size_t i = 0; i < ops.size(); ++i)
        if (c.steps[i] == round) ops[i] = engine::SceneManager::LoadSceneAsync(99);
      if (round > 0) engine::SceneManager::Update();
    }
    s->asyncList = ops;
    EXPECT_NEAR(s->PercentLoaded(), c.want, 1e-6) << ::testing::PrintToString(c.steps);
  }
  // Both the list and the pending operations are dropped, so nothing half loaded is left behind.
  s->asyncList.clear();
  engine::SceneManager::Reset();
}

TEST_F(CurtainTest, PercentLoadedFollowsTheOperationAndTheFirstChangeUnloadsNothing) {
  Scenes* s = Scenes::Instance();
  EXPECT_EQ(s->oldScene, -1);
  EXPECT_FLOAT_EQ(s->PercentLoaded(), 1.0f);
  std::vector<float> seen;
  bool finished = false;
  s->LoadAsync(2, [&](float p) { seen.push_back(p); }, [&] { finished = true; }, 0.0f);
  ASSERT_TRUE(RunUntil([&] { return finished; }, 30));
  EXPECT_EQ(s->oldScene, 2);
  ASSERT_FALSE(seen.empty());
  // Just the load is pending on the first change, so the first report is 0.45 / 0.9 = 0.5.
  EXPECT_NEAR(seen.front(), 0.5f, 1e-6);
  for (float p : seen) EXPECT_LE(p, 1.0f);
  // Reloading the scene we are in works (its unload returns no operation).
  finished = false;
  // The progress callback may be null; completion is still reported through the other one.
  s->LoadAsync(2, nullptr, [&] { finished = true; }, 0.0f);
  ASSERT_TRUE(RunUntil([&] { return finished; }, 30));
  EXPECT_TRUE(s->IsDone());
}

TEST_F(CurtainTest, BackKeyAsksToQuitOnlyOnTheHomeScreen) {
  // Called for its effect alone, as SetUp removed the boot that would otherwise bring the
  // framework up.
  VERodoFramework::Instance();
  engine::log::Capture cap;
  engine::SceneManager::LoadScene(2);
  engine::Input::FeedKey(engine::Key::Back);
  Frames(1);
  // The other scene has to be tried first: the capture keeps its lines, so a question asked at
  // home would make this check fail.
  EXPECT_FALSE(cap.Contains("quit question"));
  engine::SceneManager::LoadScene(1);
  engine::Input::FeedKey(engine::Key::Back);
  Frames(1);
  EXPECT_TRUE(cap.Contains("HOME: quit question asked"));
  EXPECT_FALSE(cap.Contains("View预设体为空"));
}
