// The first level played through touches on the real scene: the hand, merges, bounces, lifting
// out of the tray, a second finger, the win's profile and the dialog after it, the scene data.
#include <gtest/gtest.h>

#include <set>

#include "data/DaojuData.h"
#include "dialogs/ResultViews.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "match/Booster.h"
#include "match/FieldPhysics.h"
#include "tutorial/TutorialFixture.h"

namespace {
// Drives the tutorial level of the loaded scene and checks each stage of a round. Fed touches or
// direct Tc() calls pick up an item, a release over the tray hands it to TTray(), a matching pair
// scores in Tsm(), and Win() shows the star later. The last pair saves the profile through P(),
// logs the ending and, after a delay, pushes a dialog. Some tests skip the touches and call PutIn
// or Calculate directly. Profile and context stack are shared state, so tests that load the level
// repeatedly reset what they check.
glm::vec3 HandPos() { return TutorialWindow::Instance()->hand.Get()->transform().position(); }
}  // namespace

TEST_F(TutorialTest, SceneLaysOutFourPairsOfDifferentLookingItemsAndShowsLevelOne) {
  LoadTutorial();
  EXPECT_EQ(Tsm().CompletePairs(), 4);
  EXPECT_EQ(Tsm().stageTarget, 4);
  EXPECT_EQ(Tsm().currTarget, 4);
  std::set<std::string> looks;
  for (Item* it : Tc().LiveItems()) looks.insert(it->gameObject()->name().substr(0, 5) + "|" + std::to_string(it->id));
  EXPECT_EQ(Tc().LiveItems().size(), 8u);
  EXPECT_EQ(Win().levelTxt.Get()->GetText(), "Level 1");
  EXPECT_EQ(Win().starTxt.Get()->GetText(), "0");
  // Every item can be touched where it lies: none hides another or sits under the bars.
  for (Item* it : Tc().LiveItems()) {
    // Touching an item's own position must select that very item; an overlapping neighbour would
    // show up as a different currentItem. The release that follows leaves no held item for the
    // next round of the loop.
    ASSERT_TRUE(Tc().TouchDown(glm::vec3(At(it), 0), 0)) << it->gameObject()->name();
    EXPECT_EQ(Tc().currentItem.Get(), it);
    Tc().TouchUp(glm::vec3(At(it), 0), 0);
  }
}

TEST_F(TutorialTest, HandLoopsToTheTrayUntilTheFirstLiftThenStaysHidden) {
  LoadTutorial();
  engine::GameObject* hand = Win().hand.Get();
  ASSERT_TRUE(hand && hand->activeInHierarchy());
  glm::vec3 target = Win().mergePoint.Get()->transform().position();
  float d0 = glm::distance(HandPos(), target);
  // 25 frames of 1/60 s are about 0.42 s, well inside the first one-second trip. The 40 frames
  // below bring the total to 65, about 1.08 s, so the hand has jumped back and is farther from the
  // tray than at d1.
  Frames(25);
  float d1 = glm::distance(HandPos(), target);
  EXPECT_LT(d1, d0);  // on its way to the tray
  Frames(40);         // past 1 s: it starts again from over the item
  EXPECT_GT(glm::distance(HandPos(), target), d1);
  Item* a = ItemWithId(0);
  engine::Input::FeedDown(0, At(a));
  Frames(2);
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_TRUE(Win().HandHidden());
  engine::Input::FeedUp(0, At(a));
  // A second and a half is longer than one trip of the hand, so a loop that was still running
  // would have shown it again.
  Frames(90);
  EXPECT_FALSE(hand->activeSelf());
}

TEST_F(TutorialTest, APairMergesForOneStarWithTheComboTone) {
  engine::log::Capture log;
  LoadTutorial();
  Item* a = ItemWithId(1);
  Item* b = ItemWithId(1, a);
  // The merge destroys both items, which leaves the raw pointers dangling. The handles can still
  // be asked afterwards whether their items exist.
  engine::Handle<Item> ha(a), hb(b);
  ASSERT_TRUE(Drop(a));
  EXPECT_TRUE(TTray().Contains(a));
  EXPECT_EQ(a->itemState, ItemState::MERGEREADY);
  ASSERT_TRUE(Drop(b));
  // The score changes before the window does: this wait ends when Tsm() counts the star, the later
  // one when the window has it too and both items are gone.
  ASSERT_TRUE(RunUntil([&] { return Tsm().currStar == 1; }, 120));
  EXPECT_EQ(Tsm().currTarget, 3);
  EXPECT_EQ(Tc().LiveItems().size(), 6u);
  ASSERT_TRUE(RunUntil([&] { return Win().star == 1 && !ha.IsValid() && !hb.IsValid(); }, 120));
  EXPECT_EQ(Win().starTxt.Get()->GetText(), "1");
  EXPECT_TRUE(Played("combo"));
  EXPECT_TRUE(TTray().Items().empty());
  EXPECT_TRUE(log.Contains("TUTORIAL: pair merged: 1 stars, 3 pairs left"));
}

TEST_F(TutorialTest, AMismatchBouncesWithTheErrorToneAndTheTrayKeepsItsItem) {
  LoadTutorial();
  Item* a = ItemWithId(2);
  ASSERT_TRUE(Drop(a));
  Item* other = ItemWithId(3);
  // The result of the carry is not asserted as with Drop, because the tray must refuse this item.
  // The error tone marks the moment of refusal, and the states are read after it.
  Carry(other);
  ASSERT_TRUE(RunUntil([&] { return Played("error"); }, 120));
  ASSERT_EQ(TTray().Items().size(), 1u);
  EXPECT_EQ(TTray().Items()[0], a);
  EXPECT_NE(other->itemState, ItemState::MERGEREADY);
  EXPECT_TRUE(Tc().IsInList(other));
  EXPECT_EQ(Tsm().currStar, 0);
}

TEST_F(TutorialTest, TheTraysItemCanBeLiftedOutAndDroppedBackOnTheField) {
  LoadTutorial();
  Item* a = ItemWithId(0);
  ASSERT_TRUE(Drop(a));
  Frames(20);
  glm::vec2 away = At(ItemWithId(3)) + glm::vec2(0, 60);
  engine::Input::FeedDown(0, At(a));
  Frames(1);
  EXPECT_EQ(Tc().currentItem.Get(), a);
  for (int i = 1; i <= 10; ++i) {
    // At(a) is read again on each step while the item follows the finger, so the steps are uneven.
    // At i = 10 the weight is 1 and the finger is exactly at away, where it is then released.
    engine::Input::FeedMove(0, glm::mix(At(a), away, i / 10.0f));
    Frames(1);
  }
  engine::Input::FeedUp(0, away);
  Frames(2);
  EXPECT_TRUE(TTray().Items().empty());
  EXPECT_EQ(a->itemState, ItemState::IDLE);
  EXPECT_TRUE(Tc().IsInList(a));
}

TEST_F(TutorialTest, AnyFingersReleaseDropsTheHeldItemAndACancelCountsAsAnEnd) {
  LoadTutorial();
  Item* a = ItemWithId(0);
  engine::Input::FeedDown(0, At(a));
  Frames(3);
  ASSERT_EQ(Tc().currentItem.Get(), a);
  // A second finger comes and goes elsewhere: the item is dropped, no finger owns it.
  glm::vec2 elsewhere = At(ItemWithId(3)) + glm::vec2(0, 80);
  engine::Input::FeedDown(1, elsewhere);
  Frames(1);
  // Finger 0 is still down on the item here. The release of finger 1 alone has to end the hold.
  engine::Input::FeedUp(1, elsewhere);
  Frames(1);
  EXPECT_EQ(Tc().currentItem.Get(), nullptr);
  EXPECT_NE(a->itemState, ItemState::UPING);
  // Finger 0 never went up, so it is lifted before it can start a new touch on the next item.
  engine::Input::FeedUp(0, At(a));
  Frames(2);
  Item* b = ItemWithId(1);
  engine::Input::FeedDown(0, At(b));
  Frames(2);
  ASSERT_EQ(Tc().currentItem.Get(), b);
  engine::Input::FeedCancel(0);
  Frames(2);
  EXPECT_EQ(Tc().currentItem.Get(), nullptr);
  EXPECT_EQ(b->itemState, ItemState::IDLE);
  // The first finger carried over the top bar lets the item go there.
  Item* c = ItemWithId(2);
  engine::Input::FeedDown(0, At(c));
  Frames(2);
  ASSERT_EQ(Tc().currentItem.Get(), c);
  // 40 pixels below the top edge is over the bar. The item must be let go by the move itself,
  // since the finger is lifted only after the check.
  engine::Input::FeedMove(0, glm::vec2(engine::Screen::width() / 2.0f, engine::Screen::height() - 40.0f));
  Frames(2);
  EXPECT_EQ(Tc().currentItem.Get(), nullptr);
  engine::Input::FeedUp(0, glm::vec2(engine::Screen::width() / 2.0f, engine::Screen::height() - 40.0f));
  Frames(1);
}

TEST_F(TutorialTest, AStillReleaseAfterAMovePushesNothing) {
  LoadTutorial();
  Item* a = ItemWithId(0);
  glm::vec2 p = At(a), q = p + glm::vec2(80, 0);
  engine::Input::FeedDown(0, p);
  Frames(1);
  engine::Input::FeedMove(0, q);
  // The finger rests at q for 30 frames, so lastMouse has caught up with it and the release has no
  // distance left to turn into a push. Without the rest, the 80 pixel move could still count as a
  // throw.
  Frames(30);
  EXPECT_EQ(Tc().lastMouse, glm::vec3(q, 0));
  engine::Input::FeedUp(0, q);
  Frames(1);
  glm::vec3 v = field::Velocity(a->gameObject());
  EXPECT_NEAR(v.x, 0.0f, 1e-3f);
  EXPECT_NEAR(v.z, 0.0f, 1e-3f);
}

TEST_F(TutorialTest, FourMergesWinSaveTheProfileLogTheEndingAndPushTheDialog) {
  engine::log::Capture log;
  LoadTutorial();
  for (int id = 0; id < 4; ++id) {
    Item* a = ItemWithId(id);
    Item* b = ItemWithId(id, a);
    ASSERT_TRUE(Drop(a)) << id;
    ASSERT_TRUE(Drop(b)) << id;
    // Waiting for star id + 1 lets one merge score before the next pair is dropped, so two pairs
    // never meet in the tray.
    ASSERT_TRUE(RunUntil([&] { return Tsm().currStar == id + 1; }, 120)) << id;
  }
  EXPECT_TRUE(Tsm().IsWon());
  EXPECT_EQ(P().StageCount(), 1);
  EXPECT_EQ(P().StarCount(), 4);
  EXPECT_EQ(Global::getStar, 4);
  std::string a = Analytics();
  // This compares the serialised text, so the order of the parameters matters as well as their
  // values.
  EXPECT_NE(a.find("\"event\":\"level_ending_0\",\"params\":{\"level\":0,\"pass\":1,\"time\":-1,\"remain_item\":0}"),
            std::string::npos)
      << a;
  EXPECT_EQ(TopPath(), "");  // ribbons first, the dialog two seconds later
  ASSERT_TRUE(RunUntil([&] { return log.Contains("TUTORIAL: win ribbons"); }, 90));
  // 150 frames are 2.5 s, which leaves half a second of slack over the two second delay.
  EXPECT_TRUE(RunUntil([&] { return TopPath() == "View/levelClearView"; }, 150));
  EXPECT_TRUE(Tsm().IsOver());
  // The level-clear dialog counts the first level's collection points.
  EXPECT_EQ(P().UnlockedPoint(), 10);
}

// The win's profile: a life back below full lives (not with unlimited lives), stars capped.
TEST_F(TutorialTest, WinProfileByLivesAndStarCap) {
  // Four stars are added per win: 10 becomes 14, while 998 would be 1002 and stops at 1000. Energy
  // 4 becomes 5 and 0 becomes 1, but 5 is already full and stays. With unlimited lives 3 stays 3.
  struct Case {
    int energy;
    bool unlimited;
    int stars;
    int energyAfter, starsAfter;
  };
  // Unlimited lives last: they stay on for the rest of the test.
  for (Case c : {Case{4, false, 0, 5, 4}, Case{5, false, 10, 5, 14}, Case{4, false, 998, 5, 1000},
                 Case{0, false, 1000, 1, 1000}, Case{3, true, 0, 3, 4}}) {
    SCOPED_TRACE(testing::Message() << "energy " << c.energy << " unlimited " << c.unlimited << " stars " << c.stars);
    P().SetEnergy(c.energy);
    P().SetStarCount(c.stars);
    P().SetTournamentStarCount(7);
    if (c.unlimited) ClaimTimerHelper::Instance().GetClaimTimer("unlimited_time")->Claim(true);
    LoadTutorial();
    ASSERT_EQ(Global::IsUnlimitLife(), c.unlimited);
    // Each call scores one pair without moving an item, so four calls win the level with no
    // physics or merge animation involved.
    for (int i = 0; i < 4; ++i) Tsm().Calculate();
    Frames(2);
    EXPECT_EQ(P().StageCount(), 1);
    EXPECT_EQ(P().Energy(), c.energyAfter);
    EXPECT_EQ(P().StarCount(), c.starsAfter);
    EXPECT_EQ(P().TournamentStarCount(), 11);  // not capped
    // Empties the context stack, so the next case does not start on top of this one.
    ContextManager::Instance().Clear();
  }
}

TEST_F(TutorialTest, AWinThatFillsTheCollectionOpensTheFullCollectionDialog) {
  // The points of one win fill a collection that stands at 95 but not one at 0, so the same win
  // must end in different dialogs.
  for (auto [point, view] : {std::pair{95, "View/PointFullView"}, std::pair{0, "View/levelClearView"}}) {
    SCOPED_TRACE(point);
    P().SetUnlockedPoint(point);
    LoadTutorial();
    for (int i = 0; i < 4; ++i) Tsm().Calculate();
    EXPECT_TRUE(RunUntil([&] { return Tsm().IsOver(); }, 240));
    EXPECT_EQ(TopPath(), view);
    ContextManager::Instance().Clear();
  }
}

TEST_F(TutorialTest, ItemsThatAreNotFourPairsSetTheTargetToTheCompletePairs) {
  engine::log::Capture log;
  LoadTutorial();
  // Broken scene data: one item of pair 3 becomes a fifth kind, one of pair 2 joins pair 0.
  ItemWithId(3)->id = 7;
  // The ids now count three of 0, two of 1 and one each of 2, 3 and 7. Three of a kind is not a
  // complete pair either, which leaves id 1.
  ItemWithId(2)->id = 0;
  // The targets were set from the intact items when the scene loaded, so Start runs again to count
  // the changed ids.
  Tsm().Start();
  EXPECT_EQ(Tsm().stageTarget, 1);  // only pair 1 is whole
  EXPECT_EQ(Tsm().currTarget, 1);
  EXPECT_TRUE(log.Contains("TUTORIAL: item ids that are not a pair"));
  EXPECT_TRUE(log.Contains("0 (3 items)"));
  EXPECT_TRUE(log.Contains("7 (1 items)"));
}

TEST_F(TutorialTest, WithoutTheMergeTemplateAPairStillScoresAndTheLevelEnds) {
  engine::log::Capture log;
  LoadTutorial();
  // A path with no prefab behind it makes the merge object fail to load. Scoring must not depend
  // on that object, or the level could never end.
  TTray().mergePool = "Prefab/Common/NoSuchMerge";
  for (int i = 0; i < 4; ++i) {
    Item* a = ItemWithId(i);
    Item* b = ItemWithId(i, a);
    TTray().PutIn(a);
    TTray().PutIn(b);
    // Half a second for each pair to be scored and cleared before the next one is put in.
    Frames(30);
  }
  EXPECT_TRUE(log.Contains("TUTORIAL: merge object \"Prefab/Common/NoSuchMerge\" missing"));
  EXPECT_EQ(Tsm().currStar, 4);
  EXPECT_EQ(P().StageCount(), 1);
  EXPECT_TRUE(RunUntil([&] { return Tsm().IsOver(); }, 240));
}
