// The dialogs after a level on the real stack and the real level scene: settlement, the item
// collection and pack, level clear, time up, level lost and pause.
#include <gtest/gtest.h>

#include "dialogs/DialogCommon.h"
#include "dialogs/LevelFlow.h"
#include "dialogs/LevelStartViews.h"
#include "dialogs/ResultViews.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "frame/ZQEventManager.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "hud/FlyCoinController.h"
#include "hud/GameWindow.h"
#include "dialogs/DialogFixture.h"

// Drives the dialogs that follow a level by pushing view contexts, calling the top view's handlers
// directly, and checking the profile, the level, the analytics log and the view now on top. Tests
// that need play state start a real level, and the rest build a bare UI. Much of the work is timed
// or animated, so frames are run before a result is read. The helper here gives the item row of a
// cleared stage: stages count from 1 and rows from 0, so stage 4 is row 3. It returns a reference,
// so a test can change the table in place.
ItemData& DialogTest::PointsRowAfterWin(int stage) {
  return *GameData::Instance().itemDataList.at(static_cast<size_t>(stage - 1));
}


// Each edge belongs to the inner, better paid band, on both sides of zero: 50 still gives 5 and
// 50.5 gives 4, while anything past 350 gives 1.
TEST(SettlementNeedle, RateTableAtTheZoneEdges) {
  struct Case {
    float x;
    int rate;
  } cases[] = {{0, 5}, {50, 5}, {-50, 5}, {50.5f, 4}, {150, 4}, {-150, 4}, {151, 3}, {250, 3},
               {-250, 3}, {251, 2}, {350, 2}, {-350, 2}, {350.5f, 1}, {-400, 1}};
  for (auto c : cases) EXPECT_EQ(SettlementView::RateAt(c.x), c.rate) << c.x;
}

// The three stars the dialog is opened with are not paid by it. At x4 the video adds 3 x (4 - 1) =
// 9, so the count goes from 100 to 109 while the title ends on the full 12.
TEST_F(DialogTest, SettlementVideoGrantsTheMultipliedStarsOnceAndSkipsTheInterstitial) {
  StartLevel(3);
  P().SetStarCount(100);
  P().SetTournamentStarCount(7);
  P().SetTeamTournamentStarCount(0);
  Push<SettlementViewContext>(3);
  auto* v = Top<SettlementView>();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(TextOf(v->title), "3");
  EXPECT_FALSE(Shown(v->claimBtn));  // shown after 2 s
  // The needle swings; hold it in the x4 zone as a paused video would.
  v->StopMove();
  // 120 lies inside the band from 50 to 150 with room on both sides, so the swing during the two
  // frames below should not carry the needle out of x4.
  v->point.Get()->transform().localPosition.x = 120;
  v->OnResume(ContextManager::Instance().PeekOrNull());
  Frames(2);
  EXPECT_EQ(v->rate, 4);
  EXPECT_EQ(TextOf(v->AdsRateTxt), "x 4");
  // OnResume set the needle going again, so it is stopped to keep the rate that was just checked
  // for the claim.
  v->StopMove();
  v->TriClaim();
  EXPECT_EQ(Global::getStar, 9);
  EXPECT_EQ(P().StarCount(), 109);
  // Both tournament counters take the same 9 stars as the main count: 7 becomes 16 and 0 becomes
  // 9.
  EXPECT_EQ(P().TournamentStarCount(), 16);
  EXPECT_EQ(P().TeamTournamentStarCount(), 9);
  EXPECT_TRUE(Gsm().isfinishReward);
  // A second video or the plain claim pays nothing more.
  v->TriClaim();
  v->Claim();
  EXPECT_EQ(P().StarCount(), 109);
  Frames(65);
  EXPECT_EQ(TextOf(v->title), "12");
  ASSERT_TRUE(RunUntil([&] { return TopPath() != "View/SettlementView"; }, 120));
  // The collection points decide which dialog comes next, so either one is right here.
  EXPECT_TRUE(TopPath() == "View/levelClearView" || TopPath() == "View/PointFullView") << TopPath();
  EXPECT_NE(Analytics().find("\"settlement_ads\":1"), std::string::npos);
  // No interstitial on the way home after the video.
  while (TopPath() != "View/levelClearView" && RunUntil([] { return false; }, 60)) {
  }
  if (auto* lc = Top<LevelClearView>()) {
    engine::log::Capture log;
    lc->GoHome();
    EXPECT_FALSE(log.Contains("interstitial requested"));
  }
}

// Ten stars at x3 would add 20 to 995 and make 1015, which has to stop at 1000.
TEST_F(DialogTest, SettlementStarsAreCappedAtOneThousandAndTheClaimSurvivesAStoppedNeedle) {
  StartLevel(3);
  P().SetStarCount(995);
  Push<SettlementViewContext>(10);
  auto* v = Top<SettlementView>();
  ASSERT_NE(v, nullptr);
  Frames(20);
  v->StopMove();  // a video starts and pays nothing
  auto ctx = ContextManager::Instance().PeekOrNull();
  v->OnPause(ctx);  // covered by the wait screen, hidden
  // More than the two seconds the claim button waits for go by while the view is paused, so the
  // button must be there on resume and not be lost with the stopped needle.
  Frames(130);
  v->OnResume(ctx);
  EXPECT_TRUE(Shown(v->claimBtn));
  v->StopMove();
  v->rate = 3;
  v->TriClaim();
  EXPECT_EQ(P().StarCount(), 1000);
}

// With no level scene there is no finish flag to set, so the claim has to work without one and
// FinishReward has to answer false.
TEST_F(DialogTest, AwayFromALevelTheSettlementTouchesNoLevelState) {
  BareUi();
  Push<SettlementViewContext>(2);
  auto* v = Top<SettlementView>();
  ASSERT_NE(v, nullptr);
  v->rate = 2;
  v->TriClaim();
  EXPECT_FALSE(dialogs::FinishReward());
}

// The unlock comes at a sum of exactly 100 or more: 75 + 25 takes it and 74 + 25 = 99 does not. A
// negative record is added as it stands, so -20 + 10 stays below the limit.
TEST_F(DialogTest, CollectionRuleTakesTheUnlockAtOneHundredAndLosesTheRest) {
  struct Case {
    int start, points;
    const char* first;
  } cases[] = {{90, 25, "View/PointFullView"}, {75, 25, "View/PointFullView"}, {74, 25, "View/levelClearView"},
               {150, 0, "View/PointFullView"},  // a damaged record: taken at the next win
               {-20, 10, "View/levelClearView"}};
  for (auto c : cases) {
    SCOPED_TRACE(c.start);
    BareUi();
    P().SetStageCount(4);
    P().SetUnlockedPoint(c.start);
    // The rule looks up the points by the stage count, so the row changed here must be the one for
    // the stage set above.
    PointsRowAfterWin(4).unlockPoint = c.points;
    dialogs::ApplyCollectionRule();
    Frames(1);
    EXPECT_EQ(TopPath(), c.first);
    // Empties the stack, so the next case cannot pass on a view this one left behind.
    ContextManager::Instance().Clear();
    UIManager::Instance().Init();
  }
}

TEST_F(DialogTest, FullCollectionUnlocksTheNextEightTypesThenLevelClearWithoutItsGroup) {
  BareUi();
  P().SetStageCount(4);
  P().SetUnlockedPoint(90);
  P().SetUnlockedItem(0);
  PointsRowAfterWin(4).unlockPoint = 25;
  // Asked for before the rule runs, because opening the pack unlocks these types and a later call
  // would name different ones.
  std::vector<int> next = dialogs::NextPack();
  ASSERT_EQ(next.size(), 8u);
  dialogs::ApplyCollectionRule();
  Frames(1);
  auto* full = Top<PointFullView>();
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(P().UnlockedPoint(), 115);  // saved at once; cleared only with the pack
  Frames(2);
  // The text starts from the share before the win, although the profile already holds 90 + 25 =
  // 115.
  EXPECT_EQ(TextOf(full->energyTxt), "90%");
  ASSERT_TRUE(RunUntil([&] { return TopPath() == "View/OpenPackView"; }, 200));
  auto* pack = Top<OpenPackView>();
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->Unlocked(), next);
  for (int id : next) EXPECT_EQ(TypeRow(id).UnlockValue(), 1) << id;
  EXPECT_EQ(P().UnlockedItem(), 8);
  // The 15 points above 100 are dropped, not carried into the next collection.
  EXPECT_EQ(P().UnlockedPoint(), 0);
  EXPECT_EQ(pack->unlock, 8);
  // Each slot shows its type's model, loaded by id without the level's item pools.
  for (size_t i = 0; i < 8; ++i) {
    Pack* slot = pack->packItems[i].Get()->GetComponent<Pack>();
    ASSERT_TRUE(slot && slot->Display());
    EXPECT_EQ(slot->id, next[i]);
    EXPECT_NE(slot->Display()->GetComponent<engine::MeshRenderer>(), nullptr);
  }
  pack->Sure();
  Frames(1);
  auto* clear = Top<LevelClearView>();
  ASSERT_NE(clear, nullptr);
  // The context tells level clear that a pack was just taken, which is why the collection group
  // stays hidden.
  EXPECT_TRUE(clear->isEnough);
  EXPECT_FALSE(Shown(clear->titleGroup.Get()));
}

TEST_F(DialogTest, PackShowsOnlyTheTypesLeftAndNoneLeftSkipsTheCollection) {
  BareUi();
  auto& types = GameData::Instance().itemTypeList;
  // Leave three locked types.
  int locked = 0;
  for (auto& t : types) {
    // The first three locked types are kept and later ones are opened. The second check reads the
    // value again, so a type opened here is not counted as locked.
    if (t->UnlockValue() == 0 && locked >= 3) t->SetUnlockValue(1);
    if (t->UnlockValue() == 0) ++locked;
  }
  ASSERT_EQ(dialogs::NextPack().size(), 3u);
  Push<OpenPackViewContext>(3);
  auto* pack = Top<OpenPackView>();
  ASSERT_NE(pack, nullptr);
  int shown = 0;
  for (auto& s : pack->packItems) shown += Shown(s.Get()) ? 1 : 0;
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(P().UnlockedItem(), 3);
  ContextManager::Instance().Clear();
  // With no type left to unlock, the rule goes straight to level clear and leaves the stored 95 as
  // it was, whatever the level would have added.
  P().SetUnlockedPoint(95);
  dialogs::ApplyCollectionRule();
  Frames(1);
  auto* clear = Top<LevelClearView>();
  ASSERT_NE(clear, nullptr);
  EXPECT_FALSE(Shown(clear->titleGroup.Get()));
  EXPECT_EQ(P().UnlockedPoint(), 95);
}

TEST_F(DialogTest, BadItemDataGivesNoPoints) {
  engine::log::Capture log;
  P().SetStageCount(4);
  // A negative row counts as 0 points and is logged, so bad data can never take points away.
  PointsRowAfterWin(4).unlockPoint = -5;
  EXPECT_EQ(dialogs::ClearedLevelPoints(), 0);
  P().SetStageCount(100000);  // past every row: wraps into the table
  EXPECT_GE(dialogs::ClearedLevelPoints(), 0);
  EXPECT_TRUE(log.Contains("negative unlockPoint"));
}

// At 1000 stars only the forced home button is offered, and at 999 the next button is back.
TEST_F(DialogTest, LevelClearButtonsByStarCapAndNextByLives) {
  BareUi();
  P().SetStageCount(5);
  P().SetStarCount(1000);
  Push<LevelClearViewContext>(false);
  auto* v = Top<LevelClearView>();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(Shown(v->mustHomeBtn));
  EXPECT_FALSE(Shown(v->homeBtn));
  EXPECT_FALSE(Shown(v->nextBtn));
  EXPECT_EQ(TextOf(v->title), "Level 5\nClear");
  ContextManager::Instance().Clear();
  P().SetStarCount(999);
  Push<LevelClearViewContext>(false);
  v = Top<LevelClearView>();
  EXPECT_FALSE(Shown(v->mustHomeBtn));
  EXPECT_TRUE(Shown(v->nextBtn));
  // No lives: the lives dialog opens over it and nothing starts.
  P().SetEnergy(0);
  v->GoNext();
  EXPECT_EQ(TopPath(), "View/GetMoreLivesView");
  ContextManager::Instance().Pop();
  EXPECT_EQ(TopPath(), "View/levelClearView");
  // Unlimited lives: next works with 0 lives, as the play button does.
  ClaimTimerHelper::Instance().GetClaimTimer("unlimited_time")->Data().SetPeriod(3600);
  // The period is set before the claim, since the claim starts the countdown that IsUnlimitLife
  // goes by.
  ClaimTimerHelper::Instance().GetClaimTimer("unlimited_time")->Claim(true);
  ASSERT_TRUE(Global::IsUnlimitLife());
  v->GoNext();
  EXPECT_EQ(TopPath(), "View/dengjiView");
}

// A finished settlement video spares the player the interstitial only on the level clear path.
// Losing and leaving from pause ask for it regardless of the flag.
TEST_F(DialogTest, FailAndPauseAlwaysAskForTheInterstitialOnTheWayHome) {
  StartLevel(3);
  Gsm().isfinishReward = true;  // even after a settlement video elsewhere
  {
    engine::log::Capture log;
    Push<FailViewContext>();
    Top<FailView>()->GoHome();
    EXPECT_TRUE(log.Contains("interstitial requested at GameEnd (level lost)"));
  }
  // GoHome changes the scene over several frames, and the second level may start only once the old
  // scene manager is gone.
  ASSERT_TRUE(RunUntil([] { return GameSceneManager::Instance() == nullptr; }, 300));  // home
  StartLevel(3);
  {
    engine::log::Capture log;
    Push<ZantingViewContext>();
    Top<ZantingView>()->GoHome();
    EXPECT_TRUE(log.Contains("interstitial requested at GameEnd (pause)"));
  }
}

TEST_F(DialogTest, PauseCloseResumesPlayButNotALevelThatEndedUnderIt) {
  StartLevel(3);
  GameWindow::Instance()->Pause();
  Frames(1);
  ASSERT_EQ(TopPath(), "View/zantingView");
  EXPECT_FALSE(Gsm().isGoing);
  Top<ZantingView>()->Close();
  EXPECT_TRUE(Gsm().isGoing);
  GameWindow::Instance()->Pause();
  Frames(1);
  Gsm().GameWin();  // the last merge scores under the pause
  // Removes what the win put on the stack, so the pause dialog is closed over a level that is
  // already won. Close must then see that it is over and not set it going.
  ContextManager::Instance().Clear();
  Push<ZantingViewContext>();
  Top<ZantingView>()->Close();
  EXPECT_FALSE(Gsm().isGoing);
  EXPECT_TRUE(Gsm().IsLevelOver());
}

TEST_F(DialogTest, TimeUpReviveCostsExactlyOneHundredAndAShortfallStays) {
  // No free revive left selects the paid variant of the dialog. The next test sets 1 and gets the
  // free one.
  P().SetRefreshAdsCount(0);
  StartLevel(3);
  // Leaves about three frames of play, so the time runs out in the scene's own update.
  Gsm().currTime = 0.05f;
  ASSERT_TRUE(RunUntil([&] { return TopPath() == "View/TimeIsUpView"; }, 60));
  auto* v = Top<TimeIsUpView>();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->isFree);
  EXPECT_TRUE(Shown(v->reviveBtn));
  EXPECT_FALSE(Shown(v->videoBtn));
  EXPECT_FALSE(Shown(v->freeTag.Get()));
  CoinWatch watch;
  // One coin below the price: the revive is refused, nothing is taken and the shortfall is
  // announced once.
  P().SetCoin(99);
  v->Revive();
  EXPECT_EQ(watch.notEnough, 1);
  EXPECT_EQ(P().Coin(), 99);
  // The shortfall opens the shop over the time-up dialog; closing it comes back, showing the
  // balance the shop left.
  EXPECT_EQ(TopPath(), "View/ShopView");
  P().SetCoin(140);
  ContextManager::Instance().Pop();
  Frames(1);
  EXPECT_EQ(TopPath(), "View/TimeIsUpView");
  EXPECT_EQ(TextOf(v->coinTxt), "140");
  P().SetCoin(100);
  v->Revive();
  EXPECT_EQ(P().Coin(), 0);
  EXPECT_TRUE(Gsm().isGoing);
  // The revive gives a fresh minute, and the tolerance allows for frames already played.
  EXPECT_NEAR(Gsm().currTime, 60.0f, 0.5f);
  EXPECT_NE(Analytics().find("\"timeup_ads\":0"), std::string::npos);
}

TEST_F(DialogTest, TimeUpCloseLosesTheLevelAndTheFreeVariantRevivesForAVideo) {
  P().SetRefreshAdsCount(1);
  StartLevel(3);
  Gsm().currTime = 0.05f;
  ASSERT_TRUE(RunUntil([&] { return TopPath() == "View/TimeIsUpView"; }, 60));
  auto* v = Top<TimeIsUpView>();
  EXPECT_TRUE(v->isFree);
  EXPECT_TRUE(Shown(v->videoBtn));
  EXPECT_FALSE(Shown(v->reviveBtn));
  EXPECT_FALSE(Shown(v->bottomArea.Get()));
  v->FreeRevive();
  EXPECT_EQ(P().RefreshAdsCount(), 0);
  EXPECT_TRUE(Gsm().isGoing);
  EXPECT_NE(Analytics().find("\"timeup_ads\":1"), std::string::npos);
  // The free revive is used up, so this second time up is closed instead, which counts as a loss
  // and not a win.
  Gsm().currTime = 0.05f;
  ASSERT_TRUE(RunUntil([&] { return TopPath() == "View/TimeIsUpView"; }, 60));
  Top<TimeIsUpView>()->Close();
  Frames(2);
  EXPECT_TRUE(Gsm().IsLevelOver());
  EXPECT_FALSE(Gsm().IsWon());
  EXPECT_EQ(TopPath(), "View/FailView");
}

TEST_F(DialogTest, TenCoinVideoPaysOnlyWhileUsesRemainAndFliesTheCoins) {
  P().SetRefreshAdsCount(0);
  StartLevel(3);
  P().SetCoin(40);
  P().SetTenGoldTimesRemain(1);
  Gsm().currTime = 0.05f;
  ASSERT_TRUE(RunUntil([&] { return TopPath() == "View/TimeIsUpView"; }, 60));
  auto* v = Top<TimeIsUpView>();
  EXPECT_EQ(TextOf(v->coinTxt), "40");
  v->GetCoin();
  // The profile is paid at once, 40 + 10, and the last use is taken with it. Only the text waits
  // for the flying coins.
  EXPECT_EQ(P().Coin(), 50);
  EXPECT_EQ(P().TenGoldTimesRemain(), 0);
  EXPECT_EQ(TextOf(v->videoTxt), "0");
  EXPECT_EQ(FlyCoinController::Instance().CoinsInFlight(), 10);
  EXPECT_EQ(TextOf(v->coinTxt), "40");  // counts up when the coins arrive
  v->GetCoin();  // no use left: nothing
  EXPECT_EQ(P().Coin(), 50);
  EXPECT_EQ(P().TenGoldTimesRemain(), 0);
  ASSERT_TRUE(RunUntil([&] { return TextOf(v->coinTxt) == "50"; }, 200));
  EXPECT_EQ(FlyCoinController::Instance().ActiveFlights(), 0);
  P().SetTenGoldTimesRemain(-3);  // damaged
  v->GetCoin();
  EXPECT_EQ(P().Coin(), 50);
}

TEST_F(DialogTest, PackOpenedAndClosedAgainAndAgainStaysSound) {
  BareUi();
  for (int i = 0; i < 40; ++i) {
    // Locks the types from id 16 up again, so every round has something to unlock and never meets
    // an empty pack.
    for (auto& t : GameData::Instance().itemTypeList)
      if (t->id >= 16) t->SetUnlockValue(0);
    Push<OpenPackViewContext>(8);
    // Runs 0, 1 or 2 frames by turns, so the pack is also closed before its first update and in
    // the middle of opening.
    Frames(i % 3);
    while (ContextManager::Instance().HaveActiveWindow()) ContextManager::Instance().Pop();
    Frames(1);
  }
  EXPECT_FALSE(ContextManager::Instance().HaveActiveWindow());
}
