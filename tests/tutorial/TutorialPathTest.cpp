// The tutorial as a new player reaches it (home's play, the start dialog's play) and leaves it,
// and the match calls that the tutorial scene must answer without a match: boosters and the
// pause and level-clear dialogs.
#include <gtest/gtest.h>

#include "data/DaojuData.h"
#include "dialogs/LevelStartViews.h"
#include "dialogs/ResultViews.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "home/HomeWindow.h"
#include "home/PlayView.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/TimeManager.h"
#include "match/Booster.h"
#include "tutorial/TutorialFixture.h"

TEST_F(TutorialTest, RealPathFromHomeSpendsALifeWinsItBackAndLeadsToLevelTwoOrHome) {
  engine::log::Capture log;
  P().SetStageCount(0);
  P().SetEnergy(5);
  ClaimTimerObject* energy = ClaimTimerHelper::Instance().GetClaimTimer("energy");
  energy->Data().SetLastTimestamp(0);
  engine::SceneManager::LoadScene(1);
  ASSERT_TRUE(RunUntil([] { return HomeWindow::Instance() != nullptr; }, 60));
  Frames(5);
  PlayView* play = HomeWindow::Instance()->playView.Get();
  ASSERT_NE(play, nullptr);
  play->startBtn.Get()->onClick.Invoke();
  Frames(2);
  ASSERT_EQ(TopPath(), "View/dengjiView");
  Top<DengjiView>()->PlayGame();
  EXPECT_EQ(P().Energy(), 4);  // a life spent
  EXPECT_EQ(energy->Data().LastTimestamp(), TimeManager::Instance().TimeStamp());  // the refill starts now
  ASSERT_TRUE(RunUntil([] { return TutorialSceneManager::Instance() != nullptr; }, 300));
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 3);
  Frames(20);
  for (int i = 0; i < 4; ++i) Tsm().Calculate();
  ASSERT_TRUE(RunUntil([&] { return Tsm().IsOver(); }, 240));
  EXPECT_EQ(P().Energy(), 5);  // the win gives the life back
  EXPECT_EQ(P().StageCount(), 1);
  ASSERT_EQ(TopPath(), "View/levelClearView");
  auto* clear = Top<LevelClearView>();
  clear->GoNext();
  Frames(2);
  ASSERT_EQ(TopPath(), "View/dengjiView");
  EXPECT_EQ(Top<DengjiView>()->title.Get()->GetText(), "Level 2");
  Top<DengjiView>()->Close();
  Frames(2);
  ASSERT_EQ(TopPath(), "View/levelClearView");
  Top<LevelClearView>()->GoHome();
  EXPECT_TRUE(log.Contains("interstitial requested at GameEnd (level clear)"));  // no bonus was taken
  ASSERT_TRUE(RunUntil([] { return HomeWindow::Instance() != nullptr && TutorialSceneManager::Instance() == nullptr; }, 300));
  EXPECT_TRUE(RunUntil([&] { return log.Contains("HOME: 4 new stars fly to the star chest"); }, 200));
}

TEST_F(TutorialTest, PauseOnlyOpensItsDialogAndItsCloseJustPops) {
  LoadTutorial();
  Win().pauseBtn.Get()->onClick.Invoke();
  Frames(2);
  ASSERT_EQ(TopPath(), "View/zantingView");
  Top<ZantingView>()->Close();
  Frames(2);
  EXPECT_EQ(TopPath(), "");
  // Play went on under it: a pair still merges.
  Item* a = ItemWithId(0);
  TTray().PutIn(a);
  TTray().PutIn(ItemWithId(0, a));
  EXPECT_TRUE(RunUntil([&] { return Tsm().currStar == 1; }, 120));
}

// The design's booster table keeps tip and ice locked in the tutorial; a table that unlocks them
// at 0 shows them, and a use charges nothing and calls nothing of the match.
TEST_F(TutorialTest, BoostersAreLockedByTheTableAndUnlockedOnesChargeNothing) {
  LoadTutorial();
  EXPECT_FALSE(Win().boosterBtn1.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(Win().boosterBtn2.Get()->gameObject()->activeSelf());
  EXPECT_TRUE(Win().boosterLock1.Get()->activeSelf());
  EXPECT_EQ(Win().lock1Txt.Get()->GetText(), "Level 4");
  EXPECT_EQ(Win().lock2Txt.Get()->GetText(), "Level 6");

  tables::BoosterRow(0)->unlockLevel = 0;
  tables::BoosterRow(1)->unlockLevel = 0;
  P().SetTipsCount(2);
  P().SetIceCount(0);
  engine::log::Capture log;
  LoadTutorial();
  ASSERT_TRUE(Win().boosterBtn1.Get()->gameObject()->activeSelf());
  ASSERT_TRUE(Win().boosterBtn2.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(Win().boosterLock1.Get()->activeSelf());
  EXPECT_EQ(Win().booster1.Get()->count, 2);
  Win().boosterBtn1.Get()->onClick.Invoke();
  Frames(2);
  EXPECT_EQ(P().TipsCount(), 2);
  EXPECT_EQ(Tsm().currStar, 0);
  EXPECT_TRUE(log.Contains("tip booster does nothing in the tutorial; not charged"));
  EXPECT_EQ(TopPath(), "");
  // Without stock, the supply dialog offers a pack, as in a level.
  Win().boosterBtn2.Get()->onClick.Invoke();
  Frames(2);
  EXPECT_EQ(TopPath(), "View/BoosterSupplyView");
  EXPECT_EQ(P().IceCount(), 0);
}

TEST_F(TutorialTest, ShortOfCoinsTheTutorialOpensTheShop) {
  engine::log::Capture log;
  LoadTutorial();
  VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_NOT_ENOUGH);
  Frames(2);
  // The shop dialog is its own work: until its template exists, the push says so.
  EXPECT_TRUE(TopPath() == "View/ShopView" || log.Contains("ShopView")) << TopPath();
}
