// The race cases of the match rules, one fresh level each.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "home/state/Global.h"
#include "hud/GameWindow.h"
#include "app/AutoPlayer.h"
#include "match/Booster.h"
#include "match/FieldPhysics.h"
#include "support/MatchFixture.h"

// Plays short scripted races against a real level, such as a late time-up, two merges ending
// together or a second finger. The cases are lambdas in one table, and the loop at the end starts
// level state afresh before each, so none depends on what another left behind. The using lines
// make the fixture's helpers public, since the lambdas reach them through a MatchRaces reference.
// Most cases set the clock, score or touches directly, run a few frames, then compare the profile
// or the held item with values read earlier.
class MatchRaces : public MatchTest {
 public:
  using MatchTest::Frames;
  using MatchTest::Gc;
  using MatchTest::Gsm;
  using MatchTest::P;
  using MatchTest::RunUntil;
  using MatchTest::ScreenOf;
  using MatchTest::TouchableItem;
  using MatchTest::Tray;
};

TEST_F(MatchRaces, TableOfRaces) {
  // An ASSERT inside a lambda leaves only that lambda, so the cases after a failed one still run.
  std::vector<std::pair<const char*, std::function<void(MatchRaces&)>>> cases = {
      {"a won level stays won: nothing sets play going, a late fail or time-up counts nothing",
       [](MatchRaces& t) {
         t.Gsm().currStar = 5;
         t.Gsm().GameWin();
         // Read after the win has been settled, so any difference later comes from the late calls
         // below.
         int stars = t.P().StarCount(), stage = t.P().StageCount();
         t.Gsm().SetGoing(true);
         t.Gsm().GameFail();
         t.Gsm().GameOver();
         t.Gsm().Revive();
         t.Frames(5);
         EXPECT_FALSE(t.Gsm().isGoing);
         EXPECT_EQ(t.P().StarCount(), stars);
         EXPECT_EQ(t.P().StageCount(), stage);
       }},
      {"closing the time-up dialog twice loses once and the clock stays still",
       [](MatchRaces& t) {
         t.Gsm().currStar = 4;
         t.Gsm().currTime = 0.01f;
         ASSERT_TRUE(t.RunUntil([&] { return t.Gsm().IsLevelOver(); }, 20));
         // Read once the level is over but before GameFail, which is the call that pays out the 4
         // stars.
         int before = t.P().StarCount();
         t.Gsm().GameFail();
         t.Gsm().GameFail();
         t.Gsm().isGoing = true;  // a dialog writing the flag directly
         // With isGoing forced on, only the level being over can still hold the clock.
         float clock = t.Gsm().currTime;
         t.Frames(10);
         // Two GameFail calls add 4 once; paying twice would give before + 8.
         EXPECT_EQ(t.P().StarCount(), before + 4);
         EXPECT_EQ(t.Gsm().currTime, clock);
       }},
      {"time does not run out under a merge in flight",
       [](MatchRaces& t) {
         // Announces a merge without playing one: the level now waits for a matching Calculate.
         t.Gsm().BeginPendingScore();
         t.Gsm().currTime = 0.01f;
         t.Frames(20);
         EXPECT_FALSE(t.Gsm().IsLevelOver());
         // The clock stops at exactly zero and does not go negative while the score is pending.
         EXPECT_EQ(t.Gsm().currTime, 0.0f);
         // Settles the pending score, and with the clock already at zero the level ends within two
         // frames.
         t.Gsm().Calculate();
         t.Frames(2);
         EXPECT_TRUE(t.Gsm().IsLevelOver());
       }},
      {"two merges in flight win once, after the last one scores",
       [](MatchRaces& t) {
         t.Gsm().BeginPendingScore();
         t.Gsm().BeginPendingScore();
         // Empties the field by hand, so the pending scores are all that still holds back the win.
         for (Item* it : t.Gc().LiveItems()) t.Gc().RemoveItem(it);
         int stage = t.P().StageCount();
         // Two scores were announced, so the first Calculate leaves one open and the win must wait
         // for the second.
         t.Gsm().Calculate();
         EXPECT_FALSE(t.Gsm().IsLevelOver());
         t.Gsm().Calculate();
         EXPECT_TRUE(t.Gsm().IsLevelOver());
         EXPECT_EQ(t.P().StageCount(), stage + 1);
       }},
      {"the re-scatter releases the tray's items",
       [](MatchRaces& t) {
         Item* a = t.Gc().itemList[0].Get();
         // Puts the item in directly, without a drag, so the case depends on no touch or physics
         // timing.
         t.Tray().PutIn(a);
         ASSERT_TRUE(t.Tray().Contains(a));
         GameWindow::Instance()->ResetPos();
         EXPECT_TRUE(t.Tray().Items().empty());
         EXPECT_EQ(a->itemState, ItemState::IDLE);
         EXPECT_FALSE(field::IsKinematic(a->gameObject()));
         // The re-scatter used up the free one.
         EXPECT_EQ(GameWindow::Instance()->freeResetTimes, 0);
         t.Frames(40);
         EXPECT_TRUE(t.Gsm().isGoing);
       }},
      {"booster buttons act only while play runs and charge only when the effect starts",
       [](MatchRaces& t) {
         // The counts are set in the profile and on the buttons, so both agree before a booster is
         // used.
         t.P().SetTipsCount(3);
         t.P().SetIceCount(3);
         GameWindow::Instance()->booster1->RefreshCount(3);
         GameWindow::Instance()->booster2->RefreshCount(3);
         t.Gsm().isGoing = false;
         GameWindow::Instance()->UseBooster1();
         GameWindow::Instance()->UseBooster2();
         EXPECT_EQ(t.P().TipsCount(), 3);
         EXPECT_EQ(t.P().IceCount(), 3);
         t.Gsm().isGoing = true;
         GameWindow::Instance()->UseBooster2();
         // Two presses cost one charge: the count goes from 3 to 2 and stays there.
         GameWindow::Instance()->UseBooster2();  // ice already running
         EXPECT_EQ(t.P().IceCount(), 2);
       }},
      {"a cancelled touch releases the held item",
       [](MatchRaces& t) {
         Item* a = t.TouchableItem();
         ASSERT_NE(a, nullptr);
         engine::Input::FeedDown(0, t.ScreenOf(a));
         t.Frames(2);
         ASSERT_EQ(t.Gc().currentItem.Get(), a);
         engine::Input::FeedCancel(0);
         t.Frames(2);
         EXPECT_EQ(t.Gc().currentItem.Get(), nullptr);
         // A finger id of -1 means that no finger holds an item.
         EXPECT_EQ(t.Gc().currFingerId, -1);
         EXPECT_FALSE(field::IsKinematic(a->gameObject()));
       }},
      {"a quick tap drops the item without a throw",
       [](MatchRaces& t) {
         Item* a = t.TouchableItem();
         ASSERT_NE(a, nullptr);
         glm::vec2 s = t.ScreenOf(a);
         engine::Input::FeedDown(0, s);
         t.Frames(1);
         // A move of a single unit is jitter, not a drag, and must not become a throw.
         engine::Input::FeedMove(0, s + glm::vec2(0, 1));
         t.Frames(1);
         engine::Input::FeedUp(0, s + glm::vec2(0, 1));
         t.Frames(2);
         glm::vec3 v = field::Velocity(a->gameObject());
         // Only sideways speed counts; v.y is left out because the dropped item falls.
         EXPECT_LT(std::abs(v.x) + std::abs(v.z), 1.0f);
       }},
      {"a second finger does not steal or drop the held item",
       [](MatchRaces& t) {
         Item* a = t.TouchableItem();
         ASSERT_NE(a, nullptr);
         engine::Input::FeedDown(0, t.ScreenOf(a));
         t.Frames(2);
         // Asks for an item with another id than a's. There may be none within reach, so b can be
         // null and the second finger is then skipped.
         Item* b = t.TouchableItem(a->id);
         if (b) engine::Input::FeedDown(1, t.ScreenOf(b));
         t.Frames(2);
         EXPECT_EQ(t.Gc().currentItem.Get(), a);
         if (b) engine::Input::FeedUp(1, t.ScreenOf(b));
         t.Frames(2);
         EXPECT_EQ(t.Gc().currentItem.Get(), a);
         engine::Input::FeedUp(0, t.ScreenOf(a));
         t.Frames(2);
         EXPECT_EQ(t.Gc().currentItem.Get(), nullptr);
       }},
  };
  for (auto& [name, run] : cases) {
    SCOPED_TRACE(name);
    // A new level for each case resets clock, score, tray and touches' targets before the lambda
    // runs.
    StartLevel(3);
    run(*this);
  }
}
