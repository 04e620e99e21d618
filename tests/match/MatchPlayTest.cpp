// Scene tests of a level: spawn, drags onto the tray, rejects, boosters, the clock and the
// settlements, all through the real scene with real physics and scripted touches.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "home/state/Global.h"
#include "hud/GameWindow.h"
#include "app/AutoPlayer.h"
#include "match/Booster.h"
#include "match/FieldPhysics.h"
#include "data/LevelRules.h"
#include "data/Rows.h"
#include "support/MatchFixture.h"
#include "services/AudioManager.h"
#include "ui/ContextManager.h"

namespace {
bool Played(const std::string& tone) {
  auto* a = VERodo::AudioManager::Instance();
  if (!a) return false;
  for (auto& b : a->PlayedBatches())
    for (auto& c : b.clips)
      if (c == tone) return true;
  return false;
}
}  // namespace

TEST_F(MatchTest, SevenPairLevelSpawnsFourteenItemsInPairOrder) {
  StartLevel(3, false);  // row 3 holds 7 pairs
  ASSERT_EQ(Gc().itemList.size(), 14u);
  std::map<int, int> idOfType;
  for (size_t i = 0; i < 14; ++i) {
    Item* it = Gc().itemList[i].Get();
    EXPECT_EQ(it->id, int(i / 2)) << i;
    // the same type always carries the same id, different types never do
    auto [pos, fresh] = idOfType.emplace(it->index, it->id);
    EXPECT_EQ(pos->second, it->id);
    if (!fresh) continue;
  }
  EXPECT_EQ(idOfType.size(), 7u);
  EXPECT_EQ(Gsm().currTarget, 7);
}

TEST_F(MatchTest, DraggingAnItemAndItsPartnerMergesAndScores) {
  engine::log::Capture log;
  StartLevel(3);
  Item* a = TouchableItem();
  ASSERT_NE(a, nullptr);
  engine::Handle<Item> merged(a);  // taken while a lives: the merge frees it
  Item* b = PartnerOf(a);
  DragToTray(a);
  ASSERT_TRUE(WaitTaken(a));
  EXPECT_TRUE(Tray().Contains(a));
  EXPECT_EQ(a->itemState, ItemState::MERGEREADY);
  ASSERT_TRUE(AutoPlayer::Touchable(b));
  DragToTray(b);
  ASSERT_TRUE(RunUntil([&] { return Gsm().currStar > 0; }, 300));
  EXPECT_EQ(Gsm().currStar, 10);  // combo x1 times the configured star reward
  EXPECT_EQ(Gsm().currTarget, 6);
  EXPECT_EQ(Gc().ItemCountOnField(), 12);
  EXPECT_TRUE(log.Contains("MATCH: pair merged"));
  Frames(60);
  EXPECT_FALSE(merged.IsValid());
}

TEST_F(MatchTest, ANonMatchingDropBouncesBackWithTheErrorTone) {
  StartLevel(3);
  Item* a = TouchableItem();
  ASSERT_NE(a, nullptr);
  DragToTray(a);
  ASSERT_TRUE(WaitTaken(a));
  Item* other = TouchableItem(a->id);
  ASSERT_NE(other, nullptr);
  DragToTray(other);
  ASSERT_TRUE(RunUntil([&] { return Played("error"); }, 200));
  ASSERT_EQ(Tray().Items().size(), 1u);
  EXPECT_EQ(Tray().Items()[0], a);
  EXPECT_NE(other->itemState, ItemState::MERGEREADY);
  EXPECT_TRUE(Gc().IsInList(other));
}

TEST_F(MatchTest, TipBoosterMergesTheFirstPairOrTheTraysPartner) {
  StartLevel(3);
  P().SetTipsCount(2);
  GameWindow::Instance()->booster1->RefreshCount(2);
  Item* first = Gc().itemList[0].Get();
  int firstId = first->id;
  GameWindow::Instance()->UseBooster1();
  GameWindow::Instance()->UseBooster1();  // ignored while the tip runs
  EXPECT_EQ(P().TipsCount(), 1);
  EXPECT_TRUE(Gsm().isUsingTip);
  ASSERT_TRUE(RunUntil([&] { return !Gsm().isUsingTip; }, 300));
  for (Item* it : Gc().LiveItems()) EXPECT_NE(it->id, firstId);
  EXPECT_EQ(Gsm().currTarget, 6);

  // With one item in the tray the tip fetches that item's partner.
  // (The heap may have dropped an item on the bottom wall meanwhile; then that one is it.)
  Item* a = Tray().Items().empty() ? TouchableItem() : Tray().Items()[0];
  ASSERT_NE(a, nullptr);
  int aId = a->id, before = Gsm().currTarget;  // a is gone once merged
  if (!Tray().Contains(a)) Tray().PutIn(a);
  GameWindow::Instance()->UseBooster1();
  ASSERT_TRUE(RunUntil([&] { return !Gsm().isUsingTip; }, 300));
  for (Item* it : Gc().LiveItems()) EXPECT_NE(it->id, aId);
  EXPECT_EQ(Gsm().currTarget, before - 1);
  EXPECT_EQ(P().TipsCount(), 0);
}

TEST_F(MatchTest, MagnetTakesTenPairsWithoutScoringAndEmptiesSmallLevels) {
  struct Case {
    int stageCount, pairs, left;
    bool won;
  } cases[] = {{11, 16, 6, false}, {3, 7, 0, true}};
  for (auto c : cases) {
    SCOPED_TRACE(c.stageCount);
    Global::usePioneerBooster1 = true;
    StartLevel(c.stageCount, false);
    ASSERT_TRUE(RunUntil([&] { return Gc().isPioneerBoosterOver; }, 600));
    EXPECT_EQ(Gc().ItemCountOnField(), c.left * 2);
    EXPECT_EQ(Gsm().currTarget, c.left);
    EXPECT_EQ(Gsm().currStar, 0);
    Frames(2);
    EXPECT_EQ(Gsm().IsLevelOver(), c.won);
    Global::usePioneerBooster1 = false;
  }
}

TEST_F(MatchTest, TimeUpStopsPlayAndARevivesAddsAMinute) {
  StartLevel(3);
  engine::log::Capture log;
  Gsm().currTime = 0.05f;
  ASSERT_TRUE(RunUntil([&] { return Gsm().IsLevelOver(); }, 30));
  EXPECT_FALSE(Gsm().isGoing);
  EXPECT_FALSE(Gsm().isPerfect);
  EXPECT_TRUE(Played("lose") || RunUntil([] { return Played("lose"); }, 10));
  // The time-is-up dialog is asked for (until its template lands, the push logs its path).
  EXPECT_TRUE(ContextManager::Instance().HaveActiveWindow() || log.Contains("View/TimeIsUpView"));
  Gsm().Revive();
  EXPECT_TRUE(Gsm().isGoing);
  EXPECT_NEAR(Gsm().currTime, 60.0f, 0.1f);
}

TEST_F(MatchTest, ComboGainsFromLevelThreeOnAndOnePerPairBefore) {
  struct Case {
    int stageCount;
    std::vector<int> gains;
  } cases[] = {{0, {1, 1, 1}}, {1, {1, 1, 1}}, {2, {10, 20, 30}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.stageCount);
    StartLevel(c.stageCount, false);
    for (int g : c.gains) {
      int before = Gsm().currStar;
      Gsm().Calculate(Gsm().BeginPendingScore());
      EXPECT_EQ(Gsm().currStar - before, g);
    }
  }
  // The multiplier caps at 19.
  StartLevel(12, false);
  for (int i = 0; i < 20; ++i) Gsm().Calculate();
  EXPECT_EQ(Gsm().currStarCombo, 19);
}

TEST_F(MatchTest, WinSettlesTimeBonusAndProfile) {
  struct Case {
    float timeLeft;
    int bonus;
    int starsBefore;
    int energyBefore, energyAfter;
  } cases[] = {{75.4f, 2, 0, 3, 4}, {29.9f, 0, 995, 5, 5}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.timeLeft);
    StartLevel(5);
    P().SetStarCount(c.starsBefore);
    P().SetEnergy(c.energyBefore);
    int correct = P().CorrectTime();
    Gsm().currStar = 12;
    Gsm().currTime = c.timeLeft;
    Gsm().GameWin();
    EXPECT_EQ(Gsm().currStar, 12 + c.bonus);
    EXPECT_EQ(P().StageCount(), 6);
    EXPECT_EQ(P().Energy(), c.energyAfter);
    EXPECT_EQ(P().StarCount(), std::min(c.starsBefore + 12 + c.bonus, 1000));
    EXPECT_EQ(Global::getStar, 12 + c.bonus);
    EXPECT_EQ(P().CorrectTime(), correct + GameSceneManager::TimeCorrection(6, c.timeLeft, true));
    ASSERT_TRUE(RunUntil([] { return GameWindow::Instance()->isSettlementOver; }, 600));
  }
}

TEST_F(MatchTest, LossSettlesStarsAndEasesTheTimeCorrection) {
  StartLevel(5);
  P().SetStarCount(10);
  int energy = P().Energy(), correct = P().CorrectTime();
  Gsm().currStar = 7;
  Gsm().currTime = 0.01f;
  ASSERT_TRUE(RunUntil([&] { return Gsm().IsLevelOver(); }, 30));
  Gsm().GameFail();
  EXPECT_EQ(P().StageCount(), 5);
  EXPECT_EQ(P().Energy(), energy);
  // As a win that was not perfect (-2 here), within the kept range.
  EXPECT_EQ(P().CorrectTime(), std::max(correct - 2, LevelRules::kCorrectTimeFloor));
  EXPECT_EQ(P().StarCount(), 17);
  EXPECT_EQ(P().TournamentStarCount(), 7);
}
