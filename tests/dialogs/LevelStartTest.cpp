// The level start and booster supply dialogs, the launch with its lives and boosters, and the
// curtain guard.
#include <gtest/gtest.h>

#include "dialogs/DialogCommon.h"
#include "dialogs/LevelFlow.h"
#include "dialogs/LevelStartViews.h"
#include "dialogs/ResultViews.h"
#include "frame/GameHooks.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "frame/SceneNavigation.h"
#include "frame/Transition.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
#include "hud/GameWindow.h"
#include "dialogs/DialogFixture.h"

namespace {
ClaimTimerObject& Energy() { return *ClaimTimerHelper::Instance().GetClaimTimer("energy"); }
DaojuData& BoosterById(int id) { return *GameData::Instance().daojuDataDictionary.at(id); }
// Timer timestamps are set and compared on TimeManager's clock, cut to whole seconds.
int Now() { return static_cast<int>(TimeManager::Instance().TimeStamp()); }
// Gives -1 when no scene is active, so the waits below can poll it during a scene change.
int ActiveScene() {
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  return s ? s->buildIndex() : -1;
}
}  // namespace

TEST_F(DialogTest, StartDialogLocksBoostersBelowTheirLevelAndTogglesTheChosenOnes) {
  BareUi();
  // List row 2 feeds the dialog's first booster and row 3 its second. Both labels show the stored
  // number plus one: stage count 2 reads "Level 3" and unlock level 5 reads "Level6".
  GameData::Instance().daojuDataList[2]->unlockLevel = 5;
  GameData::Instance().daojuDataList[3]->unlockLevel = 0;
  P().SetStageCount(2);
  P().SetTimeCount(2);
  // The choice lives in Global, outside the dialog, so it needs a known value before the toggles
  // are checked.
  Global::usePioneerBooster2 = false;
  Push<DengjiViewContext>();
  auto* v = Top<DengjiView>();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(TextOf(v->title), "Level 3");
  EXPECT_TRUE(Shown(v->lock1.Get()));
  EXPECT_EQ(TextOf(v->lock1Txt), "Level6");
  EXPECT_FALSE(Shown(v->booster1Btn));
  EXPECT_FALSE(Shown(v->lock2.Get()));
  EXPECT_TRUE(Shown(v->booster2Btn));
  EXPECT_EQ(v->booster2->count, 2);
  v->SelectBooster2();
  EXPECT_TRUE(Global::usePioneerBooster2);
  EXPECT_TRUE(Shown(v->booster2->stateGroup.Get()));  // the check mark
  v->SelectBooster2();
  EXPECT_FALSE(Global::usePioneerBooster2);
  // A chosen booster whose stock is gone is switched off when the dialog opens.
  Global::usePioneerBooster2 = true;
  P().SetTimeCount(0);
  // Emptying the stack first makes the next push a fresh opening, which is when the stock of 0 is
  // noticed.
  ContextManager::Instance().Clear();
  Push<DengjiViewContext>();
  EXPECT_FALSE(Global::usePioneerBooster2);
}

TEST_F(DialogTest, NoStockOpensTheSupplyAndABuyWithExactCoinsShowsThreeOnReturn) {
  BareUi();
  for (int r : {2, 3}) GameData::Instance().daojuDataList[size_t(r)]->unlockLevel = 0;
  int homeCoinRefreshes = 0;
  VERodo::Hooks().refreshHomeCoins = [&] { ++homeCoinRefreshes; };
  P().SetStageCount(3);
  P().SetMagnetCount(0);
  int price = BoosterById(2).daojuPrice;
  // A positive price is needed for the case below that is one coin short; with 0 it would start
  // from -1 coins.
  ASSERT_GT(price, 0);
  Push<DengjiViewContext>();
  auto* start = Top<DengjiView>();
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(Shown(start->booster1->stateGroup.Get()));  // the "add" sign
  start->SelectBooster1();
  Frames(1);
  auto* supply = Top<BoosterSupplyView>();
  ASSERT_NE(supply, nullptr);
  // The dialog's first booster is id 2 in the booster table and its stock is MagnetCount, so slot
  // number and id must not be mixed up.
  EXPECT_EQ(supply->id, 2);
  EXPECT_EQ(TextOf(supply->priceTxt), std::to_string(price));
  EXPECT_EQ(supply->booster->sprite, "Sprite/Magnet");
  EXPECT_FALSE(Global::usePioneerBooster1);
  {
    // The inner scope removes the listener before the successful purchase, so the count belongs to
    // the refused one alone.
    CoinWatch watch;
    P().SetCoin(price - 1);
    supply->Buy();
    EXPECT_EQ(watch.notEnough, 1);
    EXPECT_EQ(P().Coin(), price - 1);
    EXPECT_EQ(P().MagnetCount(), 0);
    EXPECT_EQ(TopPath(), "View/BoosterSupplyView");
  }
  // Exactly the price is enough: the coins drop to 0, the stock goes from 0 to 3, and the supply
  // closes itself, leaving the start dialog to show the new count.
  P().SetCoin(price);
  supply->Buy();
  EXPECT_EQ(P().Coin(), 0);
  EXPECT_EQ(P().MagnetCount(), 3);
  EXPECT_EQ(homeCoinRefreshes, 1);
  EXPECT_EQ(TopPath(), "View/dengjiView");
  EXPECT_EQ(start->booster1->count, 3);
  EXPECT_EQ(start->booster1->countTxt->GetText(), "3");
  // The hook captures a local counter by reference, so it must be gone before that counter is.
  VERodo::Hooks().refreshHomeCoins = nullptr;
}

TEST_F(DialogTest, UnsellableBoostersChargeNothing) {
  BareUi();
  engine::log::Capture log;
  P().SetCoin(1000);
  Push<BoosterSupplyViewContext>(7);  // no such row
  Top<BoosterSupplyView>()->Buy();
  EXPECT_EQ(P().Coin(), 1000);
  EXPECT_TRUE(log.Contains("no booster row with id 7"));
  ContextManager::Instance().Clear();
  // Subtracting a price of -50 would raise the coins from 1000 to 1050; the purchase has to be
  // refused with both coins and stock unchanged.
  BoosterById(1).daojuPrice = -50;
  int ice = P().IceCount();
  Push<BoosterSupplyViewContext>(1);
  Top<BoosterSupplyView>()->Buy();
  EXPECT_EQ(P().Coin(), 1000);
  EXPECT_EQ(P().IceCount(), ice);
  EXPECT_TRUE(log.Contains("negative price"));
}

TEST_F(DialogTest, SupplyCloseResumesOnlyTheClockItStopped) {
  StartLevel(3);
  // From the in-level booster button while playing: stopped, then running again.
  Push<BoosterSupplyViewContext>(0);
  EXPECT_FALSE(Gsm().isGoing);
  Top<BoosterSupplyView>()->Close();
  EXPECT_TRUE(Gsm().isGoing);
  // Over the pause dialog (replay, start dialog, no stock): the clock stays stopped.
  GameWindow::Instance()->Pause();
  Frames(1);
  Top<ZantingView>()->ReplayGame();
  Frames(1);
  ASSERT_EQ(TopPath(), "View/dengjiView");
  Push<BoosterSupplyViewContext>(3);
  auto* supply = Top<BoosterSupplyView>();
  // The clock was already stopped when this supply opened, so it does not count as the one that
  // paused the level, and closing it must not start the clock.
  EXPECT_FALSE(supply->PausedLevel());
  supply->Close();
  EXPECT_FALSE(Gsm().isGoing);
  Top<DengjiView>()->Close();
  Frames(1);
  EXPECT_FALSE(Gsm().isGoing);
  // Only closing the pause dialog, which stopped the clock in the first place, lets the level run
  // again.
  Top<ZantingView>()->Close();
  EXPECT_TRUE(Gsm().isGoing);
}

TEST_F(DialogTest, LaunchAtFiveLivesRestartsTheRefillAndAtThreeKeepsIt) {
  BareUi();
  P().SetStageCount(2);
  P().SetEnergy(5);
  // With 600 of 1800 seconds gone no life is due, so the launch alone changes the count. Leaving
  // the full five starts a new refill period: the timestamp moves to now and the trigger count
  // rises by one.
  Energy().Data().SetLastTimestamp(Now() - 600);  // not due (period 1800)
  int triggers = Energy().TriggerTimes();
  ASSERT_TRUE(dialogs::LaunchLevel());
  EXPECT_EQ(P().Energy(), 4);
  EXPECT_EQ(Energy().TriggerTimes(), triggers + 1);
  EXPECT_NEAR(Energy().Data().LastTimestamp(), Now(), 1);
  // The first launch has to reach its level before the second one is made from there.
  ASSERT_TRUE(RunUntil([] { return GameSceneManager::Instance() != nullptr; }, 200));
  P().SetEnergy(3);
  int last = Now() - 600;
  Energy().Data().SetLastTimestamp(last);
  ASSERT_TRUE(dialogs::LaunchLevel());
  EXPECT_EQ(P().Energy(), 2);
  EXPECT_EQ(Energy().TriggerTimes(), triggers + 1);
  // Below five a refill is already running, so spending a life must not throw away the 600 seconds
  // it has counted.
  EXPECT_EQ(Energy().Data().LastTimestamp(), last);
}

TEST_F(DialogTest, ARefillDueInTheLevelSceneIsCreditedBeforeTheLaunchSpendsALife) {
  BareUi();
  P().SetStageCount(2);
  P().SetEnergy(2);
  int period = Energy().Data().Period();
  // Two full periods and 100 seconds ago, so exactly two lives are due.
  int last = Now() - 2 * period - 100;
  Energy().Data().SetLastTimestamp(last);
  ASSERT_TRUE(dialogs::LaunchLevel());
  EXPECT_EQ(P().Energy(), 3);  // 2 + 2 refilled - 1 spent
  // The two periods are used up; the 100 s of the running one still count.
  EXPECT_EQ(Energy().Data().LastTimestamp(), last + 2 * period);
  // Never past five.
  P().SetEnergy(4);
  Energy().Data().SetLastTimestamp(Now() - 4 * period);
  // The result is the number of lives really added: four periods have passed, but from 4 lives
  // there is room for just one.
  EXPECT_EQ(dialogs::RefillLives(), 1);
  EXPECT_EQ(P().Energy(), 5);
}

TEST_F(DialogTest, FirstLevelLeadsToTheTutorialWithoutSpendingABooster) {
  BareUi();
  P().SetStageCount(0);
  P().SetMagnetCount(2);
  P().SetTimeCount(2);
  // Both boosters are chosen and in stock, so an ordinary level launch would take one of each;
  // here the stage count of 0 must prevent that.
  Global::usePioneerBooster1 = Global::usePioneerBooster2 = true;
  ASSERT_TRUE(dialogs::LaunchLevel());
  ASSERT_TRUE(RunUntil([] { return ActiveScene() == VERodo::kTutorialScene; }, 300));
  // Further frames after the scene change would reveal a booster taken late.
  Frames(30);
  EXPECT_EQ(P().MagnetCount(), 2);
  EXPECT_EQ(P().TimeCount(), 2);
}

TEST_F(DialogTest, LevelSceneCallbackTakesTheChosenBoostersAndKeepsTheStarStart) {
  BareUi();
  P().SetStageCount(4);
  P().SetMagnetCount(1);
  P().SetTimeCount(0);  // chosen earlier, stock gone since: never below 0
  P().SetStarCount(321);
  Global::usePioneerBooster1 = Global::usePioneerBooster2 = true;
  ASSERT_TRUE(dialogs::LaunchLevel());
  // The boosters are taken once the scene has loaded, not inside LaunchLevel, so the stock is read
  // only after the star start of 321 has also arrived in Global.
  ASSERT_TRUE(RunUntil([] { return ActiveScene() == VERodo::kMatchScene && Global::currStar == 321; }, 300));
  EXPECT_EQ(P().MagnetCount(), 0);
  EXPECT_EQ(P().TimeCount(), 0);
}

TEST_F(DialogTest, WhileTheCurtainIsUpThePlayButtonDoesNothing) {
  BareUi();
  auto* go = engine::GameObject::Create("Transition");
  auto* curtain = go->AddComponent<VERodo::Transition>();
  P().SetStageCount(2);
  P().SetEnergy(5);
  Push<DengjiViewContext>();
  // No frame runs between raising the curtain and the two presses, so it is still up for both.
  curtain->FadeIn();
  ASSERT_TRUE(curtain->IsCurtainUp());
  Top<DengjiView>()->PlayGame();
  Top<DengjiView>()->PlayGame();
  EXPECT_EQ(P().Energy(), 5);
  EXPECT_EQ(TopPath(), "View/dengjiView");
}

TEST_F(DialogTest, PlayWithoutLivesAsksForLivesAndStays) {
  BareUi();
  P().SetStageCount(2);
  P().SetEnergy(0);
  Push<DengjiViewContext>();
  // Remembered to show that the refused launch did not change the scene; the lives must also stay
  // at 0 and not go negative.
  const int scene = engine::SceneManager::GetActiveScene()->buildIndex();
  Top<DengjiView>()->PlayGame();
  EXPECT_EQ(TopPath(), "View/GetMoreLivesView");
  EXPECT_EQ(P().Energy(), 0);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), scene);
}
