// The home screen on the real home scene: page snapping, the lives refill over time, the coin
// and star effects, the play page by level, the lives dialog, settings, the nickname prompt,
// the offline buttons and the back key's quit question. Scripted calls stand for taps where
// the widget path matters less than the rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/ClaimTimerData.h"
#include "data/GameData.h"
#include "data/GlobalConfigData.h"
#include "data/LevelChestData.h"
#include "data/LevelRules.h"
#include "data/Profile.h"
#include "data/StarChestData.h"
#include "data/Rows.h"
#include "engine/app/App.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/routine/Routine.h"
#include "engine/platform/NativeHost.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/storage/Storage.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "frame/GameHooks.h"
#include "frame/ZQEventManager.h"
#include "home/HomeDialogs.h"
#include "home/HomeRules.h"
#include "home/HomeWindow.h"
#include "home/PlayView.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
#include "hud/FlyCoinController.h"
#include "services/AudioManager.h"
#include "services/PluginManager.h"
#include "services/RateManager.h"
#include "support/DesignTables.h"
#include "support/EngineTest.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

namespace {

// Small enough to fit a 32-bit int with room to spare (the limit is 2,147,483,647), since the
// tests cast times near it to int for the timer rows.
constexpr int64_t kNow = 1'800'000'000;

// Each test runs against the real home scene with plain-text design tables and a clock set to
// kNow. The usual order is to set the profile and timer rows, call LoadHome, then act through
// Click or a direct call and let frames pass. Rows come first because the window already credits
// lives and fills its labels while it starts.
class HomeTest : public EngineTest {
 protected:
  // The singletons outlive a test, so whatever an earlier one left is cleared before anything is
  // built. The tables load before the timers are initialised. A failed load is fatal here, and
  // gtest then skips the test body.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetSize(540, 960);
    GameData::Instance().Clear();
    TimeManager::Instance().Reset();
    TimeManager::Instance().timeStamp = kNow;
    ClaimTimerHelper::Instance().timerDic.clear();
    Global::ResetStatics();
    PluginManager::ResetForTests();
    PluginManager::Instance().Init();
    VERodo::RateManager::ResetForTests();
    engine::Device::SetOffline(false);
    // Static, and read when the window starts; one test sets it to 1, so it is put back to the
    // middle page each time.
    HomeWindow::startPage = 2;
    ASSERT_TRUE(GameData::Instance().InitFromPlainText(DesignPlainText())) << GameData::Instance().LastError();
    ClaimTimerHelper::Instance().Init();
    auto* audio = engine::GameObject::Create("AudioManager");
    // LoadHome loads a scene after this, so the object must be marked to survive the change.
    audio->MarkDontDestroyOnLoad();
    audio->AddComponent<VERodo::AudioManager>();
  }
  // Undoes SetUp from the top down: open dialogs first, then the timers, and only then the table
  // rows that the timers give access to. The engine's own teardown comes last.
  void TearDown() override {
    ContextManager::Instance().Clear();
    ClaimTimerHelper::Instance().timerDic.clear();
    GameData::Instance().Clear();
    Global::ResetStatics();
    engine::Device::SetOffline(false);
    EngineTest::TearDown();
  }
  // Waits up to 30 frames for the window to exist, then two more so that its first updates have
  // run. The ASSERT leaves only this helper, not the calling test.
  void LoadHome() {
    engine::SceneManager::LoadScene(1);
    ASSERT_TRUE(RunUntil([] { return HomeWindow::Instance() != nullptr; }, 30));
    Frames(2);
  }
  Profile& P() { return *tables::ProfileRow(); }
  // Dereferences the live window, so this and Play() may be used only between LoadHome and the
  // next scene change.
  HomeWindow& W() { return *HomeWindow::Instance(); }
  PlayView& Play() { return *W().playView.Get(); }
  ClaimTimerObject& Timer(const char* name) { return *ClaimTimerHelper::Instance().GetClaimTimer(name); }
  // Moves on with the game's frames, so after LoadHome it may already be past kNow. Tests that
  // need a timer to start or fall due at this moment use it in place of the constant.
  int64_t Now() { return TimeManager::Instance().TimeStamp(); }
  std::string Txt(engine::Text* t) { return t ? t->text : "<none>"; }
  // Looks through the canvas's direct children for a name that contains viewName. Objects waiting
  // to be destroyed are skipped, so a dialog counts as closed as soon as its destruction is
  // requested. With no canvas the loop does not run and the result is null.
  engine::GameObject* Dialog(const char* viewName) {
    engine::GameObject* root = UIManager::Instance().Canvas();
    for (int i = 0; root && i < root->ChildCount(); ++i) {
      engine::GameObject* g = root->GetChild(i);
      if (!g->IsDestroyPending() && g->name().find(viewName) != std::string::npos) return g;
    }
    return nullptr;
  }
  template <class V>
  V* View(const char* name) {
    engine::GameObject* g = Dialog(name);
    return g ? g->GetComponent<V>() : nullptr;
  }
  // Invokes the handler directly, with no pointer event or hit test, so it does not prove that a
  // finger could reach the button. The handler has finished before the one frame runs; effects
  // that need longer get extra Frames at the call.
  void Click(engine::Button* b) {
    ASSERT_TRUE(b);
    b->onClick.Invoke();
    Frames(1);
  }
};

// ---- snapping

TEST_F(HomeTest, DragsSnapOnePageAtMostAndTheCurrentButtonRunsNothing) {
  LoadHome();
  MainScrollRectManager& s = *W().scrollRect.Get();
  engine::RectTransform* content = s.mainScrollRect.Get()->content.Get();
  ASSERT_TRUE(content);
  // The content holds five pages side by side, so a fifth of its width is one page.
  float page = content->size().x / 5;
  ASSERT_GT(page, 100);
  // The cases pin the threshold at an eighth of a page: 0.125 stays on page 2, while 0.13 to the
  // left goes to page 3. A drag of 2.5 pages still moves by one, and pages 0 and 4 have no
  // neighbour to go to on their outer side.
  struct Case {
    int from;
    float pages;  // content moved by this many page widths (positive: dragged right)
    int to;
  } cases[] = {{2, 0.125f, 2}, {2, -0.125f, 2}, {2, -0.13f, 3}, {2, 0.5f, 1}, {2, 2.5f, 1},
               {2, -2.5f, 3}, {0, 0.6f, 0}, {4, -0.6f, 4}, {1, 0.2f, 0}};
  for (const Case& c : cases) {
    // Half a second at 60 frames a second, enough for the move to the starting page to finish, so
    // that each drag begins from rest.
    W().OnClickHomeBtn(c.from);
    Frames(30);
    ASSERT_EQ(s.CurrPage(), c.from);
    // The event carries no position. The drag is made by shifting the content between begin and
    // end, which gives an exact fraction of a page.
    engine::PointerEventData e;
    s.OnBeginDrag(e);
    content->SetAnchoredPosition(content->anchoredPosition + glm::vec2(c.pages * page, 0));
    s.OnEndDrag(e);
    EXPECT_EQ(s.CurrPage(), c.to) << "from " << c.from << " by " << c.pages;
    EXPECT_EQ(W().currIndex, c.to);
    Frames(8);  // mid-snap
    EXPECT_FALSE(s.stopMove);
    Frames(10);  // 0.25 s in all
    EXPECT_TRUE(s.stopMove);
    EXPECT_NEAR(s.mainScrollRect.Get()->horizontalNormalizedPosition(), s.GetIndexPos(c.to), 1e-3);
  }
  int runs[5] = {};
  // i is captured by value so that each callback counts under its own page number.
  for (int i = 0; i < 5; ++i) W().onPageChangeCallbacks[size_t(i)] = [&runs, i] { ++runs[i]; };
  // The last case ended on page 0, so this presses the current page's button. The next line
  // changes to page 2 and runs its callback; the second press of 2 must not, which leaves runs[2]
  // at 1.
  W().OnClickHomeBtn(W().currIndex);
  W().OnClickHomeBtn(2);
  W().OnClickHomeBtn(2);
  EXPECT_EQ(runs[2], W().currIndex == 2 ? 1 : 0);
  int selected = 0;
  // The first child of each button is its selected look, and exactly one may be active.
  for (auto& b : W().homeBtns) selected += b.Get()->GetChild(0)->activeSelf() ? 1 : 0;
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(W().homeBtns[2].Get()->GetChild(0)->activeSelf());
}

TEST_F(HomeTest, StartPageOptionOpensThatPage) {
  HomeWindow::startPage = 1;
  LoadHome();
  EXPECT_EQ(W().currIndex, 1);
  EXPECT_EQ(W().scrollRect.Get()->CurrPage(), 1);
  // Five pages have four steps between them, so page 1 sits at 1/4 of the scroll range.
  EXPECT_NEAR(W().scrollRect.Get()->mainScrollRect.Get()->horizontalNormalizedPosition(), 0.25f, 1e-3);
}

// ---- lives

TEST_F(HomeTest, LivesRefillCreditsEachPeriodOnceWithOneCountdown) {
  // 250 s have passed with a period of 120 s: two whole periods turn one life into three, and 10 s
  // are left over. The timestamp must move by 240 s and not to the present, or those 10 s would be
  // lost.
  P().SetEnergy(1);
  ClaimTimerData& e = Timer("energy").Data();
  e.SetPeriod(120);
  e.SetLastTimestamp(int(kNow - 250));
  LoadHome();
  EXPECT_EQ(P().Energy(), 3);                           // two whole periods
  EXPECT_EQ(e.LastTimestamp(), int(kNow - 250 + 240));  // consumed, the 10 s run kept
  EXPECT_EQ(Txt(W().lifeTxt.Get()), "3");
  int64_t last = e.LastTimestamp();
  // A coin change, a closed dialog, a restart: nothing is credited again.
  for (int i = 0; i < 5; ++i) W().RefreshProperty();
  VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_CHANGED, 0);
  EXPECT_EQ(P().Energy(), 3);
  EXPECT_EQ(e.LastTimestamp(), last);
  // The number of running routines is compared because a second countdown would not show in the
  // label, yet it would work on the same timer.
  int before = engine::RoutineScheduler::RunningCount();
  W().RefreshProperty();
  EXPECT_EQ(engine::RoutineScheduler::RunningCount(), before) << "a refresh adds a countdown";
  EXPECT_TRUE(W().LifeCountdownRunning());
  // The next life after the rest of the period: 110 s.
  Frames(60 * 108);
  EXPECT_EQ(P().Energy(), 3);
  // 108 s were still short of the 110 s left; these four seconds carry the clock past it.
  Frames(60 * 4);
  EXPECT_EQ(P().Energy(), 4);
  // Exactly one period after the last stamp, not the moment the credit was noticed, so the refill
  // times do not drift.
  EXPECT_EQ(e.LastTimestamp(), int(last + 120));
  EXPECT_TRUE(W().LifeCountdownRunning());
}

TEST_F(HomeTest, FullLivesReadFullAndUnlimitedShowsTheIcon) {
  // Five is the full count, so there is nothing to wait for and no countdown may run.
  P().SetEnergy(5);
  LoadHome();
  EXPECT_EQ(Txt(W().lifeTimeTxt.Get()), "FULL");
  EXPECT_FALSE(W().LifeCountdownRunning());
  EXPECT_FALSE(W().lifeTimeIcon.Get()->activeSelf());
  // A period begun just now means unlimited lives are in force. Lives are then set to 2, below
  // full, so the stopped countdown and the readiness to play come from the unlimited time and not
  // from a full count.
  Timer("unlimited_time").Data().SetLastTimestamp(int(Now()));
  P().SetEnergy(2);
  W().RefreshProperty();
  EXPECT_TRUE(W().lifeTimeIcon.Get()->activeSelf());
  EXPECT_FALSE(W().lifeTimeTxt.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(W().LifeCountdownRunning());
  EXPECT_TRUE(Play().IsReadyGame());
}

TEST_F(HomeTest, DamagedRecordsAndTablesAreClampedWithoutStopping) {
  // Each value is out of range in its own way: too many lives, negative coins, and zeros where a
  // period or a chest goal is expected. Periods and goals serve as divisors in such reckonings, so
  // a zero must not reach a division.
  P().SetEnergy(9);
  P().SetCoin(-40);
  Timer("energy").Data().SetPeriod(0);
  Timer("specialoffer").Data().SetPeriod(0);
  GameData::Instance().starChestDataList[0]->starCount = 0;
  for (auto& row : GameData::Instance().levelChestDataList) row->levelPass = 0;
  LoadHome();
  Frames(10);
  EXPECT_EQ(P().Energy(), 5);
  EXPECT_EQ(Txt(W().moneyTxt.Get()), "0");
  // The clamp must also hold on a refresh while the window is running, not only at its start.
  P().SetEnergy(-3);
  W().RefreshProperty();
  EXPECT_EQ(P().Energy(), 0);
  EXPECT_FALSE(W().LifeCountdownRunning());  // no period: nothing to count
  bool offer = Global::isSpecialOffer1();
  // An odd number of frames matters: a flip on each frame would end in the opposite state after
  // five, but would cancel out after an even number.
  Frames(5);
  EXPECT_EQ(Global::isSpecialOffer1(), offer);  // a zero period does not flip every frame
  Play().RefreshInfo();
  float fill = Play().starChestProgress.Get()->fillAmount;
  // A NaN from 0/0 fails both comparisons, so this catches it as well as values out of range.
  EXPECT_TRUE(fill >= 0 && fill <= 1);
  // A payload that is no whole number is ignored.
  VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_CHANGED, std::string("50"));
  EXPECT_EQ(FlyCoinController::Instance().ActiveFlights(), 0);
}

TEST_F(HomeTest, ClockSetBackCountsAWholePeriod) {
  // The stamp lies 500 s in the future. Adding that to the period would show 620 s, or "10:20";
  // the screen must show the plain period, "02:00", and credit no life.
  P().SetEnergy(2);
  Timer("energy").Data().SetPeriod(120);
  Timer("energy").Data().SetLastTimestamp(int(kNow + 500));
  LoadHome();
  EXPECT_EQ(P().Energy(), 2);
  EXPECT_EQ(Txt(W().lifeTimeTxt.Get()), "02:00");
}

// ---- coins and stars

TEST_F(HomeTest, CoinEffectOnlyForAGainThenTheCounterCountsUp) {
  LoadHome();
  auto& bus = VERodo::ZQEventManager::Instance();
  bus.Notify(VERodo::ZQEventType::COIN_CHANGED, 0);
  bus.Notify(VERodo::ZQEventType::COIN_CHANGED, -5);
  EXPECT_EQ(FlyCoinController::Instance().ActiveFlights(), 0);
  // The profile gets the new total before the event goes out. The event's 70 only says how much
  // was gained, and currCoin keeps the old total until the counter catches up.
  P().SetCoin(P().Coin() + 70);
  bus.Notify(VERodo::ZQEventType::COIN_CHANGED, 70);
  EXPECT_EQ(FlyCoinController::Instance().ActiveFlights(), 1);
  EXPECT_EQ(Global::currCoin, P().Coin() - 70);
  // The count does not start with the event but some time into the effect, so the test waits for
  // it, at most 300 frames (5 s).
  ASSERT_TRUE(RunUntil([&] { return W().CoinCountRunning(); }, 300));
  W().RefreshLife();  // a lives refresh does not stop the count
  EXPECT_TRUE(W().CoinCountRunning());
  ASSERT_TRUE(RunUntil([&] { return !W().CoinCountRunning(); }, 300));
  EXPECT_EQ(Txt(W().moneyTxt.Get()), std::to_string(P().Coin()));
}

TEST_F(HomeTest, StarEffectOnlyWithNewStars) {
  P().SetStarCount(120);
  LoadHome();
  // currStar holds the total shown last. Equal to the profile's 120 it means no new stars; at 60
  // the effect has 60 to show, and the label stays at 60/300 until the flight is over.
  Global::currStar = 120;
  home::PlayViewGetStar();
  EXPECT_EQ(FlyCoinController::Instance().ActiveFlights(), 0);
  Global::currStar = 60;
  home::PlayViewGetStar();
  EXPECT_EQ(FlyCoinController::Instance().ActiveFlights(), 1);
  EXPECT_EQ(Txt(Play().starChestTxt.Get()), "60/300");
  // The return to 0 marks the end of the effect. Only then do the label and bar show the profile's
  // total: 120/300 is 0.4.
  ASSERT_TRUE(RunUntil([] { return Global::currStar == 0; }, 600));
  EXPECT_EQ(Txt(Play().starChestTxt.Get()), "120/300");
  EXPECT_NEAR(Play().starChestProgress.Get()->fillAmount, 0.4f, 1e-4);
}

// ---- play page

TEST_F(HomeTest, PlayPageFollowsLevelChestsTeamStateAndOffer) {
  // Two finished stages put the player on level 3, so the chest reads 3/5 and the bar 0.6. The
  // piggy bank, star tournament and team buttons are still hidden this early.
  P().SetStageCount(2);
  LoadHome();
  EXPECT_EQ(Txt(Play().levelTxt.Get()), "Level 3");
  EXPECT_EQ(Txt(Play().levelChestTxt.Get()), "3/5");
  EXPECT_NEAR(Play().levelChestProgress.Get()->fillAmount, 0.6f, 1e-4);
  EXPECT_FALSE(Play().levelChestBtn.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(Play().pigBtn.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(Play().starTournamentBtn.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(Play().teamBtnGo.Get()->activeSelf());

  int rows = int(GameData::Instance().levelChestDataList.size());
  P().SetStageCount(6);
  P().SetUnlockedLevelChestCount(rows + 1);  // past the last row
  Global::teamState = TeamTournamentState::TeamChesting;
  Play().RefreshInfo();
  // Beyond the last table row the goals must keep growing, so that there is still a distance to
  // measure progress over.
  int next = LevelRules::LevelChestPass(rows + 1), prev = LevelRules::LevelChestPass(rows);
  EXPECT_GT(next, prev);
  EXPECT_EQ(Txt(Play().levelChestTxt.Get()), "7/" + std::to_string(next));
  EXPECT_GE(Play().levelChestProgress.Get()->fillAmount, 0.0f);
  EXPECT_TRUE(Play().pigBtn.Get()->gameObject()->activeSelf());
  EXPECT_TRUE(Play().starTournamentBtn.Get()->gameObject()->activeSelf());
  EXPECT_TRUE(Play().teamChestBtn.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(Play().teamTournametBtn.Get()->gameObject()->activeSelf());
  Global::teamState = TeamTournamentState::TeamTournamentEnd;
  VERodo::Hooks().refreshPlayPage();  // the seam reaches the page
  EXPECT_TRUE(Play().teamTournametBtn.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(Play().teamChestBtn.Get()->gameObject()->activeSelf());
  // The time label is filled by the page's per-frame update, not by the refresh itself.
  Frames(1);
  EXPECT_EQ(Txt(Play().teamTournametTimeTxt.Get()), "Join");

  // The offer flips once when its period comes due.
  bool offer = Global::isSpecialOffer1();
  ClaimTimerData& so = Timer("specialoffer").Data();
  // The period ends exactly now, so the offer flips within two frames and a new period begins.
  // Thirty frames later, about half a second, the time left in whole seconds still equals the full
  // period.
  so.SetLastTimestamp(int(Now() - so.Period()));
  Frames(2);
  EXPECT_NE(Global::isSpecialOffer1(), offer);
  Frames(30);
  EXPECT_NE(Global::isSpecialOffer1(), offer);
  EXPECT_EQ(Timer("specialoffer").GetTimeToClaim(), so.Period() - 0);
}

TEST_F(HomeTest, NoAdsButtonGrantsAndGoes) {
  LoadHome();
  ASSERT_TRUE(Play().noAdsBtn.Get()->gameObject()->activeSelf());
  Click(Play().noAdsBtn.Get());
  // Read with a default of 1, so a key that was not written would fail the check.
  EXPECT_EQ(engine::Settings::GetInt(PluginManager::ShowAdsKey, 1), 0);  // 0: no ads
  EXPECT_FALSE(Play().noAdsBtn.Get()->gameObject()->activeSelf());
}

// ---- lives dialog

TEST_F(HomeTest, LivesDialogOpenersAndPurchaseAtThePrice) {
  GlobalConfigData& c = *tables::ConfigRow();
  // The lives button depends on the count: at 5 it opens nothing, at 2 it opens the dialog without
  // a buy button. Buying is offered further down, at 0 lives.
  P().SetEnergy(5);
  LoadHome();
  Click(W().lifeBtn.Get());
  EXPECT_FALSE(Dialog("GetMoreLivesView"));
  P().SetEnergy(2);
  Click(W().lifeBtn.Get());
  auto* v = View<GetMoreLivesView>("GetMoreLivesView");
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->buyBtn.Get()->gameObject()->activeSelf());
  Click(v->closeBtn.Get());
  Frames(2);
  EXPECT_FALSE(Dialog("GetMoreLivesView"));

  // At exactly the price the lives are sold.
  P().SetEnergy(0);
  // The boundary case: coins equal to the price must be enough and leave 0.
  P().SetCoin(c.inGameLivePrice);
  // With no lives the start button leads to this dialog and not into a level.
  Click(Play().startBtn.Get());
  v = View<GetMoreLivesView>("GetMoreLivesView");
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->buyBtn.Get()->gameObject()->activeSelf());
  Click(v->buyBtn.Get());
  EXPECT_EQ(P().Coin(), 0);
  EXPECT_EQ(P().Energy(), std::min(5, c.inGameLiveCount));  // the top bar's refresh clamps
  EXPECT_EQ(Txt(W().lifeTxt.Get()), std::to_string(P().Energy()));

  // One coin short: closed, and the home screen moves to the shop page.
  P().SetEnergy(0);
  P().SetCoin(c.inGameLivePrice - 1);
  Click(Play().startBtn.Get());
  v = View<GetMoreLivesView>("GetMoreLivesView");
  ASSERT_TRUE(v);
  Click(v->buyBtn.Get());
  Frames(2);
  EXPECT_FALSE(Dialog("GetMoreLivesView"));
  // A refused purchase must change neither coins nor lives.
  EXPECT_EQ(P().Coin(), c.inGameLivePrice - 1);
  EXPECT_EQ(P().Energy(), 0);
  EXPECT_EQ(W().currIndex, 0);
}

TEST_F(HomeTest, AdLifeIsCountedAndTheCountdownStopsAtZero) {
  P().SetEnergy(1);
  ClaimTimerData& e = Timer("energy").Data();
  e.SetPeriod(1800);
  // Leaves 2 s of the period, so the three seconds below run past its end while the dialog is
  // open.
  e.SetLastTimestamp(int(kNow - 1798));
  LoadHome();
  Click(W().lifeBtn.Get());
  auto* v = View<GetMoreLivesView>("GetMoreLivesView");
  ASSERT_TRUE(v);
  Frames(60 * 3);
  std::string shown = Txt(v->remainTimeTxt.Get());
  EXPECT_EQ(shown, "00:01");
  Frames(60 * 3);
  // A restarted countdown would show nearly 30 minutes here, from the 1800 s period.
  EXPECT_EQ(Txt(v->remainTimeTxt.Get()), shown);  // stopped, not restarted
  // Read only now because the period that ran out may have given a life of its own; the ad's life
  // is counted on top of that, up to 5.
  int energy = P().Energy();
  v->FreeLife();
  Frames(2);
  EXPECT_EQ(P().Energy(), std::min(5, energy + 1));
  EXPECT_FALSE(Dialog("GetMoreLivesView"));
  std::ifstream log(engine::Storage::Path("analytics.log"));
  std::stringstream all;
  all << log.rdbuf();
  EXPECT_NE(all.str().find("\"get_more_lives_ads\":1"), std::string::npos) << all.str();
}

// ---- settings and small dialogs

TEST_F(HomeTest, SettingsMakeTheIdOnceAndKeepSoundOff) {
  LoadHome();
  // "0" stands for no id yet; opening the settings replaces it.
  ASSERT_EQ(P().UserId(), "0");
  Click(W().settingBtn.Get());
  auto* s = View<SettingView>("SettingView");
  ASSERT_TRUE(s);
  std::string id = P().UserId();
  EXPECT_EQ(id.size(), 15u);
  // rfind with position 0 tests the start of the string only: the id must begin with 320.
  EXPECT_EQ(id.rfind("320", 0), 0u);
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(Txt(s->m_Uuid.Get()), id);
  EXPECT_EQ(Txt(s->m_Version.Get()), engine::Device::Version());
  EXPECT_TRUE(s->soundOnRoot.Get()->activeSelf());
  Click(s->m_Sound.Get());
  EXPECT_EQ(engine::Settings::GetInt("sound", 1), 0);
  Click(s->m_Close.Get());
  Frames(2);
  Click(W().settingBtn.Get());
  s = View<SettingView>("SettingView");
  ASSERT_TRUE(s);
  // The second opening must find the stored id and keep it.
  EXPECT_EQ(P().UserId(), id);
  EXPECT_TRUE(s->soundOffRoot.Get()->activeSelf());
  EXPECT_FALSE(s->soundOnRoot.Get()->activeSelf());
  // The rating dialog over it hides it; back on top it shows again.
  Click(s->m_Evaluate.Get());
  EXPECT_FALSE(s->gameObject()->activeSelf());
  ContextManager::Instance().Pop();
  Frames(2);
  EXPECT_TRUE(s->gameObject()->activeSelf());
}

TEST(Nickname, TypedNamesAreCleaned) {
  // The limit of 16 counts characters, not bytes: fifteen letters and two three-byte characters
  // are 17, so the last is cut and 18 bytes remain. "0" is refused, even with spaces around it,
  // because the profile uses it to mean no name. An empty optional means that nothing may be
  // stored.
  struct Case {
    std::string typed;
    std::optional<std::string> kept;
  } cases[] = {
      {"Ann", "Ann"},
      {"  Ann  ", "Ann"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"0", std::nullopt},
      {" 0 ", std::nullopt},
      {"A\tn\nn\x7f", "Ann"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
      {"\xe5\xbc\xa0\xe4\xb8\x89", "\xe5\xbc\xa0\xe4\xb8\x89"},
      {std::string(20, 'x') + "\xe5\xbc\xa0", std::string(16, 'x')},
      {std::string(15, 'x') + "\xe5\xbc\xa0\xe4\xb8\x89", std::string(15, 'x') + "\xe5\xbc\xa0"},
      {"Ann\xe5\xbc", "Ann"},  // a cut sequence is dropped, not kept half
  };
  for (const Case& c : cases) EXPECT_EQ(home::CleanNickname(c.typed), c.kept) << c.typed;
}

TEST_F(HomeTest, NicknameIsStoredBeforeTheCallbackAndEmptyStays) {
  LoadHome();
  std::string seen = "<not run>";
  // The callback reads the name from the profile when it runs, so seen becomes "Ann" only if the
  // name was stored first.
  ContextManager::Instance().Push(std::make_shared<NickViewContext>([&] { seen = P().PlayerName(); }));
  Frames(1);
  auto* n = View<NickView>("NickView");
  ASSERT_TRUE(n);
  n->inputField.Get()->SetText("   ");
  // Counted beforehand, so the check is for one added toast whatever the list already held.
  size_t toasts = engine::NativeHost::Toasts().size();
  Click(n->doneBtn.Get());
  EXPECT_EQ(engine::NativeHost::Toasts().size(), toasts + 1);
  EXPECT_EQ(engine::NativeHost::Toasts().back(), "请输入英文或数字");
  EXPECT_TRUE(Dialog("NickView"));
  EXPECT_EQ(P().PlayerName(), "0");
  EXPECT_EQ(seen, "<not run>");
  n->inputField.Get()->SetText(" Ann ");
  Click(n->doneBtn.Get());
  EXPECT_EQ(P().PlayerName(), "Ann");
  EXPECT_EQ(seen, "Ann");
  Frames(2);
  EXPECT_FALSE(Dialog("NickView"));
  // Closing without a name still runs it.
  seen = "<not run>";
  ContextManager::Instance().Push(std::make_shared<NickViewContext>([&] { seen = "closed"; }));
  Frames(1);
  Click(View<NickView>("NickView")->closeBtn.Get());
  EXPECT_EQ(seen, "closed");
}

TEST_F(HomeTest, SocialButtonsOfflineShowTheNoticeAndNamelessAskTheName) {
  // Far enough for the tournament buttons to be shown on the play page.
  P().SetStageCount(6);
  LoadHome();
  // Switched only after the scene is up, so the buttons must look at the connection when pressed.
  engine::Device::SetOffline(true);
  Click(Play().starTournamentBtn.Get());
  auto* e = View<ServerErrorView>("ServerErrorView");
  ASSERT_TRUE(e);
  Click(e->closeBtn.Get());
  Frames(2);
  EXPECT_FALSE(Dialog("ServerErrorView"));
  // Outside a team the team buttons lead to the team page instead.
  Click(Play().teamTournametBtn.Get());
  EXPECT_EQ(W().currIndex, 3);
  ContextManager::Instance().Clear();
  engine::Device::SetOffline(false);
  // Online now, but the player's name is still "0", so the name prompt comes before the
  // tournament.
  Click(Play().starTournamentBtn.Get());
  EXPECT_TRUE(Dialog("NickView"));
}

TEST_F(HomeTest, ConfirmationKeepsItsOwnTextWhenGivenNone) {
  LoadHome();
  int yes = 0;
  // An empty message leaves the text the dialog was built with.
  ContextManager::Instance().Push(std::make_shared<SureViewContext>("", [&] { ++yes; }));
  Frames(1);
  auto* s = View<SureView>("SureView");
  ASSERT_TRUE(s);
  EXPECT_EQ(Txt(s->context.Get()), "Are you sure?");
  Click(s->yesBtn.Get());
  EXPECT_EQ(yes, 1);
  ContextManager::Instance().Push(std::make_shared<SureViewContext>("Leave the team?", [&] { ++yes; }));
  Frames(1);
  Frames(1);  // the label has started: its translation did not take the text back
  s = View<SureView>("SureView");
  ASSERT_TRUE(s);
  EXPECT_EQ(Txt(s->context.Get()), "Leave the team?");
  Click(s->noBtn.Get());
  // Still 1 from the first dialog: "no" must not run the callback.
  EXPECT_EQ(yes, 1);
}

TEST_F(HomeTest, BackKeyOpensClosesAndQuits) {
  LoadHome();
  // Loading the home scene must have installed this hook; calling an empty one would throw.
  ASSERT_TRUE(VERodo::Hooks().askQuit);
  VERodo::Hooks().askQuit();
  Frames(1);
  ASSERT_TRUE(SimpleDialogView::Instance());
  EXPECT_EQ(Txt(SimpleDialogView::Instance()->messageText.Get()), "Do you want to quit the game?");
  VERodo::Hooks().askQuit();  // a second press closes it instead of stacking another
  Frames(2);
  EXPECT_FALSE(SimpleDialogView::Instance());
  VERodo::Hooks().askQuit();
  Frames(1);
  ASSERT_TRUE(SimpleDialogView::Instance());
  Click(SimpleDialogView::Instance()->cancelBtn.Get());
  Frames(2);
  EXPECT_FALSE(SimpleDialogView::Instance());
  // Cancel has to leave the quit flag alone; only the OK button below sets it.
  EXPECT_FALSE(engine::App::QuitRequested());
  VERodo::Hooks().askQuit();
  Frames(1);
  ASSERT_TRUE(SimpleDialogView::Instance());
  Click(SimpleDialogView::Instance()->okBtn.Get());
  EXPECT_TRUE(engine::App::QuitRequested());
}

}  // namespace

namespace {

// A scripted tap names its widget by path: a hidden one (the piggy bank before level 6) or one
// on another page is not on screen, so nothing under its place is touched.
TEST_F(HomeTest, ScriptedTapOnAHiddenWidgetTouchesNothing) {
  P().SetStageCount(2);
  LoadHome();
  engine::log::Capture cap;
  int frame = engine::Time::frameCount();
  engine::ScriptedInput::TapObject(frame + 1, "HomeWindow/Pages/Content/PlayPage/PigBtn");
  // This button belongs to a page that is not the current one, while PigBtn above is on the
  // current page but inactive.
  engine::ScriptedInput::TapObject(frame + 4, "HomeWindow/Pages/Content/LivesPage/LivesTip/Panel/JoinBtn");
  // Covers both taps, due 1 and 4 frames from the start.
  Frames(8);
  EXPECT_TRUE(cap.Contains("no object on screen at \"HomeWindow/Pages/Content/PlayPage/PigBtn\""));
  EXPECT_TRUE(cap.Contains("no object on screen at \"HomeWindow/Pages/Content/LivesPage/LivesTip/Panel/JoinBtn\""));
  EXPECT_EQ(W().currIndex, 2);
  // No dialog was opened by either tap.
  EXPECT_EQ(UIManager::Instance().Canvas()->ChildCount(), 0);
  // A shown one is tapped as a finger would.
  engine::ScriptedInput::TapObject(engine::Time::frameCount() + 1, "HomeWindow/TopBar/SettingBtn");
  Frames(4);
  EXPECT_TRUE(Dialog("SettingView"));
}

}  // namespace

namespace {

TEST_F(HomeTest, HooksReachTheWindowOnlyWhileTheHomeSceneLives) {
  LoadHome();
  ASSERT_TRUE(HomeWindow::Instance());
  engine::SceneManager::LoadScene(3);  // the tutorial scene: empty until its issue lands
  Frames(3);
  EXPECT_FALSE(HomeWindow::Instance());
  // The hooks can still be called after their window is gone, so each must look for the window and
  // do nothing without it.
  Global::RefreshHomePlayView();  // a season change away from home
  VERodo::Hooks().refreshPlayPage();
  Global::currStar = 1;
  home::PlayViewGetStar();
  EXPECT_EQ(Global::currStar, 1);  // nothing ran
}

}  // namespace
