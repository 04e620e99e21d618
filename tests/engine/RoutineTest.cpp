/*
 * Runs small coroutines on a component and checks when each one resumes, stops and frees what it
 * holds. The coroutines report back through pointers to locals of the test, so those locals must
 * outlive the routine. A test starts one with StartRoutine, steps the loop with Frames, then
 * compares counters, clock readings or shared_ptr use counts. The later tests count owners to show
 * that a waiting condition is destroyed exactly once, however the wait ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

struct Log {
  std::vector<std::string> lines;
};

class Host : public Component {};

// After StartRoutine and k frames *n has grown by 1 + k, so a count that stays still means the
// routine has stopped.
Routine Counter(int* n) {
  ++*n;  // runs inside StartRoutine
  while (true) {
    co_await NextFrame();
    ++*n;
  }
}

// Callers preset *firedAt to -1, so a negative value means the wait has not ended yet.
Routine WaitGame(double t, double* firedAt) {
  co_await Seconds(t);
  *firedAt = Time::time();
}

Routine WaitReal(double t, double* firedAt) {
  co_await RealSeconds(t);
  *firedAt = Time::realtimeSinceStartup();
}

// h is used only before Destroy; the later steps touch just the caller's counter, which does not
// depend on the owner being alive.
Routine DestroyOwnerThenWait(Handle<Host> h, int* stepsAfter) {
  co_await NextFrame();
  Destroy(h->gameObject());
  ++*stepsAfter;  // the step that destroyed the owner still finishes
  co_await NextFrame();
  ++*stepsAfter;  // never reached
}

Routine EndOfFrameMark(std::vector<std::string>* order) {
  co_await EndOfFrame();
  order->push_back("end-of-frame");
}

// Stays silent until order is set, so it can be added to an object before the list exists.
class Marker : public Component {
 public:
  std::vector<std::string>* order = nullptr;
  void LateUpdate() override {
    if (order) order->push_back("late-update");
  }
};

}  // namespace

class RoutineTest : public EngineTest {};

TEST_F(RoutineTest, StartRunsToFirstWaitThenOncePerFrame) {
  auto* go = GameObject::Create("host");
  auto* h = go->AddComponent<Host>();
  int n = 0;
  auto handle = h->StartRoutine(Counter(&n));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(handle.IsRunning());
  // One step ran inside StartRoutine and three more follow, one a frame: 1 + 3 = 4.
  Frames(3);
  EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
  auto* h = GameObject::Create("host")->AddComponent<Host>();
  Time::SetTimeScale(0.5f);
  double game = -1, real = -1;
  h->StartRoutine(WaitGame(1.0, &game));
  h->StartRoutine(WaitReal(1.0, &real));
  Frames(70);  // ~1.17 s of real time, ~0.58 s of game time
  EXPECT_LT(game, 0);
  EXPECT_GE(real, 1.0);
  // 130 frames in all are about 2.17 s of real time; at scale 0.5 that is about 1.08 s of game
  // time, just past the wait.
  Frames(60);
  EXPECT_GE(game, 1.0);
}

TEST_F(RoutineTest, StopsWhenOwnerIsDisabledOrDestroyed) {
  struct Case {
    const char* what;
    std::function<void(Host*)> act;
  };
  // Each action gets only the component, so the last case has an empty one and the loop stops the
  // handle itself, picked out by its name.
  std::vector<Case> cases = {
      {"component disabled", [](Host* h) { h->SetEnabled(false); }},
      {"object deactivated", [](Host* h) { h->gameObject()->SetActive(false); }},
      {"parent deactivated", [](Host* h) { h->gameObject()->GetParent()->SetActive(false); }},
      {"object destroyed", [](Host* h) { Destroy(h->gameObject()); }},
      {"handle stopped", [](Host*) {}},
  };
  for (auto& c : cases) {
    auto* parent = GameObject::Create("parent");
    auto* h = GameObject::Create("host", parent)->AddComponent<Host>();
    int n = 0;
    auto handle = h->StartRoutine(Counter(&n));
    // Brings n to 2: one step in StartRoutine, one in this frame. The action follows before
    // another frame, so 2 is also the final value.
    Frames(1);
    c.act(h);
    if (std::string(c.what) == "handle stopped") handle.Stop();
    Frames(3);
    EXPECT_EQ(n, 2) << c.what;
    EXPECT_FALSE(handle.IsRunning()) << c.what;
    // Re-enabling does not bring a stopped routine back.
    if (std::string(c.what) != "object destroyed") {
      // h dangles after the destroy case, which is why that case is kept out. The cases switch off
      // different things, so all three are switched back on.
      h->SetEnabled(true);
      h->gameObject()->SetActive(true);
      parent->SetActive(true);
      Frames(2);
      EXPECT_EQ(n, 2) << c.what;
    }
    // Takes the host with it, so the next case starts without objects from this one.
    DestroyImmediate(parent);
  }
}

TEST_F(RoutineTest, StepThatDestroysItsOwnerFinishesThenStops) {
  auto* h = GameObject::Create("host")->AddComponent<Host>();
  int after = 0;
  h->StartRoutine(DestroyOwnerThenWait(Handle<Host>(h), &after));
  Frames(4);
  EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateInTheSameFrame) {
  auto* go = GameObject::Create("host");
  auto* h = go->AddComponent<Host>();
  auto* m = go->AddComponent<Marker>();
  std::vector<std::string> order;
  m->order = &order;
  // Lets the existing components go through a whole frame first; clearing the list then leaves
  // only entries of the frame under test.
  Frames(1);
  order.clear();
  // Starts the routine from Update, so its wait begins before LateUpdate of that same frame; done
  // keeps it to a single start.
  struct Starter : Component {
    std::vector<std::string>* order;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      StartRoutine(EndOfFrameMark(order));
    }
  };
  auto* s = go->AddComponent<Starter>();
  s->order = &order;
  (void)h;
  Frames(1);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "late-update");
  EXPECT_EQ(order[1], "end-of-frame");
}

namespace {
// While it waits, the int has three owners: shared, copy and the condition's capture. The weak_ptr
// lets the test count them without being one.
Routine HoldsWhileWaiting(std::weak_ptr<int>* seen, int* stage) {
  auto shared = std::make_shared<int>(5);
  *seen = shared;
  auto copy = shared;
  auto wait = Until([copy] { return *copy == 5; });
  co_await wait;
  *stage = 1;
  co_await NextFrame();
  *stage = 2;
}
}  // namespace

TEST_F(RoutineTest, ConditionReleasesWhatItCapturedAndFrameEndsCleanly) {
  auto* h = GameObject::Create("host")->AddComponent<Host>();
  std::weak_ptr<int> seen;
  int stage = 0;
  h->StartRoutine(HoldsWhileWaiting(&seen, &stage));
  EXPECT_EQ(seen.use_count(), 3);  // two locals and the waiting condition
  // The condition is true from the start, yet the count of 3 above shows that it is not resumed
  // inside StartRoutine but in the next frame.
  Frames(1);
  EXPECT_EQ(stage, 1);
  EXPECT_EQ(seen.use_count(), 2);  // the condition let go once it held
  // The routine runs off its end here; its frame goes and the last two owners with it.
  Frames(2);
  EXPECT_EQ(stage, 2);
  EXPECT_TRUE(seen.expired());
  // A routine stopped while it waits on a condition frees everything too.
  h->StartRoutine(HoldsWhileWaiting(&seen, &stage)).Stop();
  EXPECT_TRUE(seen.expired());
}

namespace {
// `co_await Until(...)` must not compile: GCC 12 destroys the condition's captures twice there.
template <class T>
concept AwaitableAs = requires(T t) { static_cast<T>(t).operator co_await(); };
// The cast gives t the value category of T: the first line asks about a temporary, the second
// about a named awaiter. This is why the routines here keep Until's result in a local before
// awaiting it.
static_assert(!AwaitableAs<UntilAwaiter&&>);
static_assert(AwaitableAs<UntilAwaiter&>);

Routine ConvertedWait(std::shared_ptr<int> shared, bool* resumed) {
  WaitAwaiter wait = Until([shared] { return *shared == 1; });
  co_await wait;
  *resumed = true;
}

// With *shared at 7 it leaves before the await, so the condition is freed only by the local going
// out of scope.
Routine MadeButNeverAwaited(std::shared_ptr<int> shared) {
  auto wait = Until([shared] { return true; });
  if (*shared == 7) co_return;
  co_await wait;
}
}  // namespace

TEST_F(RoutineTest, ConditionsHandedOverOrNeverAwaitedAreFreedOnce) {
  auto* h = GameObject::Create("host")->AddComponent<Host>();
  auto shared = std::make_shared<int>(0);
  bool resumed = false;
  RoutineHandle r = h->StartRoutine(ConvertedWait(shared, &resumed));
  EXPECT_EQ(shared.use_count(), 3);  // ours, the routine's argument, the condition
  // Stopping destroys the suspended frame, argument and condition included, and leaves only the
  // test's own reference. A lower count would mean a double release.
  r.Stop();
  EXPECT_EQ(shared.use_count(), 1);
  *shared = 1;
  h->StartRoutine(ConvertedWait(shared, &resumed));
  Frames(2);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(shared.use_count(), 1);
  *shared = 7;
  h->StartRoutine(MadeButNeverAwaited(shared));
  // No frame is needed: the routine never suspends, so it has already ended when StartRoutine
  // returns.
  EXPECT_EQ(shared.use_count(), 1);
}
