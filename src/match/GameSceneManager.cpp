/*
 * Runs one level from loading its row to settling its result. Start sets up the HUD and the field,
 * GamePrepare loads the target and limit, and LevelStartRoutine waits for the spawn and the
 * starting boosters before GameStart lets the clock run. Update then counts down while merges
 * report to Calculate, which scores them and detects the win. The endings share levelOver_, which
 * keeps a finished level from ending twice, and timeUp_, which marks the one ending that can still
 * turn into a revive or a loss. Pending scores hold both the time-up and the win until the merges
 * in flight are done.
 */
#include "match/GameSceneManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "home/state/Global.h"
#include "match/GameController.h"
#include "match/MatchHud.h"
#include "data/LevelRules.h"
#include "data/Rows.h"
#include "services/AudioManager.h"
using VERodo::AudioManager;
using VERodo::VibrateLevel;
#include "services/PluginManager.h"
#include "services/UtilityAnalytics.h"
#include "ui/UIManager.h"

PAIRFALL_COMPONENT(GameSceneManager)

namespace {
constexpr int kMaxCombo = 19;
// Limits the profile's star count only; the tournament counts take the full gain.
constexpr int kStarCap = 1000;
// The most that one frame may take off the clock: a 2 s hitch costs the player 0.1 s.
constexpr float kLongFrame = 0.1f;
}  // namespace

void GameSceneManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("gameWindow", gameWindow);
  v.Field("gameController", gameController);
}

void GameSceneManager::Awake() { instance_ = this; }

MatchHud* GameSceneManager::Hud() const {
  if (MatchHud* h = gameWindow.Get()) return h;
  return MatchHud::Current();
}

// Gives up its own pending score before taking the other's, and empties the source, so one merge
// is counted down once.
PendingScore& PendingScore::operator=(PendingScore&& o) noexcept {
  if (this != &o) {
    Release();
    owner_ = o.owner_;
    o.owner_.Reset();
  }
  return *this;
}

// Clearing the owner makes a second call do nothing. Calculate relies on this: it releases the
// score early, and the destructor releases it again.
void PendingScore::Release() {
  if (GameSceneManager* g = owner_.Get()) g->pendingScores_ = std::max(0, g->pendingScores_ - 1);
  owner_.Reset();
}

PendingScore GameSceneManager::BeginPendingScore() {
  ++pendingScores_;
  PendingScore score;
  score.owner_ = this;
  return score;
}

void GameSceneManager::OnDestroy() {
  // A manager destroyed after another has taken its place must not clear the newer one's entry.
  if (instance_.Id() == Id()) instance_.Reset();
}

void GameSceneManager::Start() {
  instance_ = this;
  UIManager::Instance().Init();
  if (MatchHud* w = Hud()) w->Init();
  if (GameController* c = gameController.Get()) c->Init(Hud());
  GamePrepare();
}

void GameSceneManager::GamePrepare() {
  Profile* p = tables::ProfileRow();
  int level = tables::LevelRowOf(p ? p->StageCount() : 0);
  // The field and the HUD are given stageTarget and stageTime below, so the row has to be loaded
  // first.
  LoadData(level);
  if (MatchHud* w = Hud()) w->OnGamePrepare(stageTime);
  if (GameController* c = gameController.Get()) c->OnGamePrepare(stageTarget);
  StartRoutine(LevelStartRoutine());
  isfinishReward = false;
  engine::log::Info("MATCH: level {} (row {}): {} pairs, {} s", (p ? p->StageCount() : 0) + 1, level, stageTarget,
                    stageTime);
}

void GameSceneManager::LoadData(int level) {
  StageData* row = tables::StageRow(level);
  if (!row) {
    int rows = static_cast<int>(GameData::Instance().stageDataList.size());
    engine::log::Error("MATCH: no level row {} (the table has {} rows); playing the last row", level, rows);
    // With an empty table this finds no row either, and the level falls back to 7 pairs.
    row = tables::StageRow(rows - 1);
  }
  stageTarget = currTarget = row ? row->itemCount : 7;
  // However far the correction shortens the limit, at least 30 s remain.
  stageTime = std::max(GetGameTime(level), 30);
  currTime = static_cast<float>(stageTime);
  GlobalConfigData* c = tables::ConfigRow();
  starReward = c ? c->comboStarReward : 1;
}

int GameSceneManager::GetStdTime(int level) { return tables::StdTime(level); }

// The first two rows use the standard time as it is. From row 2 on it is multiplied by correct to
// the power k: with correct 0.75, k 2 and a standard time of 320 s the limit is 180 s. A k of zero
// or less changes nothing.
int GameSceneManager::GetGameTime(int level) {
  if (level < 2) return GetStdTime(level);
  Profile* p = tables::ProfileRow();
  GlobalConfigData* c = tables::ConfigRow();
  int k = p ? p->CorrectTime() + (p->RefreshAdsCount() > 0 ? 2 : 0) : 0;
  double factor = (k >= 1 && c) ? std::pow(static_cast<double>(c->correct), k) : 1.0;
  return static_cast<int>(factor * GetStdTime(level));
}

void GameSceneManager::SetGoing(bool going) {
  // Stopping is allowed at any time; only a restart after the end is refused.
  if (going && levelOver_) {
    engine::log::Info("MATCH: the level is over; play stays stopped");
    return;
  }
  isGoing = going;
}

void GameSceneManager::GameStart() {
  if (levelOver_) return;
  isPerfect = true;
  engine::Time::SetTimeScale(1);
  isGoing = true;
  if (GameController* c = gameController.Get()) c->OnGameStart();
  PluginManager::Instance().ShowBanner();
  engine::log::Info("MATCH: play starts");
}

// The waits run in order: the spawn, the magnet, then the HUD's own starting booster. The
// controller and the HUD are looked up again after each wait, since either may disappear
// meanwhile.
engine::Routine GameSceneManager::LevelStartRoutine() {
  while (!gameController || !gameController->isBornOver) co_await engine::NextFrame();
  if (levelOver_) co_return;  // nothing to play
  if (!gameController->isPioneerBoosterOver) {
    // Starts the magnet and returns at once; the loop below waits until WeedOut reports the end.
    Magnet();
    while (gameController && !gameController->isPioneerBoosterOver) co_await engine::NextFrame();
    if (gameController && gameController->ItemCountOnField() <= 1) {
      // The magnet took every pair: the level is won.
      GameWin();
      co_return;
    }
  }
  co_await engine::Seconds(2);
  if (MatchHud* w = Hud(); w && !w->isPioneerBoosterOver) {
    // The extra 60 s are added before play starts, and the level then waits until the HUD marks
    // its booster as over.
    AddGameTime(60, true);
    for (w = Hud(); w && !w->isPioneerBoosterOver; w = Hud()) co_await engine::NextFrame();
  }
  GameStart();
}

void GameSceneManager::Update() {
  if (!IsPlaying()) return;
  if (currTime <= 0) {
    // A merge in flight still scores before time can run out.
    if (pendingScores_ > 0) {
      currTime = 0;
      return;
    }
    GameOver();
    return;
  }
  currTime -= std::min(engine::Time::deltaTime(), kLongFrame);
  // A pending merge keeps the clock at zero instead of below it, so the level can still be won in
  // that time.
  if (pendingScores_ > 0 && currTime < 0) currTime = 0;
  // Rounding up shows 13 for 12.3 s left, and 0 only once the time is really used up.
  if (MatchHud* w = Hud()) w->RefreshTime(static_cast<int>(std::ceil(std::max(currTime, 0.0f))));
  // interstitialTimes starts at 1, so the requests come as the used time passes 120 s, 240 s and
  // so on.
  if (stageTime - currTime > interstitialTimes * 120) {
    ++interstitialTimes;
    PluginManager::Instance().RequestInterstitial(AdsPosition::GameMiddle);
  }
}

void GameSceneManager::AddGameTime(float time, bool isShow) {
  // stageTime stays as it is, so added time also lowers the used time that the interstitials and
  // the level log are based on.
  currTime += time;
  if (MatchHud* w = Hud()) w->OnAddTime(static_cast<int>(time), isShow);
}

void GameSceneManager::UseBooster(int booster) {
  if (booster == 1) {
    if (isUsingTip) return;
    // Set before AutoMerge, whose merge clears it in its end step. When no merge starts, that step
    // never comes and the flag is cleared here.
    isUsingTip = true;
    if (!gameController || !gameController->AutoMerge()) isUsingTip = false;
  } else if (booster == 2) {
    IceTime();
  }
}

bool GameSceneManager::IceTime() {
  // A second freeze is refused rather than added to the running one.
  if (iceRoutine_.IsRunning()) return false;
  AudioManager::TryPlayTone("ice");
  iceRoutine_ = StartRoutine(IceRoutine());
  return true;
}

// Freezes the clock by giving back what Update takes off, with the same frame cap so that the two
// cancel out. The 10 s count down only during play, so a pause does not use them up.
engine::Routine GameSceneManager::IceRoutine() {
  float remain = 10;
  while (remain > 0) {
    if (IsPlaying()) {
      float dt = std::min(engine::Time::deltaTime(), kLongFrame);
      remain -= dt;
      currTime += dt;
      co_await engine::EndOfFrame();
    } else {
      co_await engine::NextFrame();
    }
  }
  if (MatchHud* w = Hud()) w->RefreshStopBtnState(true);
}

void GameSceneManager::Magnet() {
  int taken = gameController ? gameController->Magnet() : 0;
  // Taken off at once, although the pairs are still on their way to the magnet.
  currTarget -= taken;
}

void GameSceneManager::Calculate(PendingScore score) {
  // Released first so that the win test at the end sees only the other merges in flight.
  score.Release();
  AudioManager::TryVibrate(VibrateLevel::Medium);
  Profile* p = tables::ProfileRow();
  int gain = 1;
  if (p && p->StageCount() >= 2) {
    // From the third level on, the combo multiplies the reward: a combo of 3 with a reward of 2
    // gives 6 stars, and the next merge counts with 4. Earlier levels give 1 star a pair.
    gain = currStarCombo * starReward;
    currStarCombo = std::min(currStarCombo + 1, kMaxCombo);
  }
  if (MatchHud* w = Hud()) w->RefreshStar(gain, currStarCombo);
  currStar += gain;
  currTarget -= 1;
  PluginManager::Instance().ShowBanner();
  int left = 0;
  if (GameController* c = gameController.Get()) {
    c->CheckItemList();
    left = c->ItemCountOnField();
  }
  // The count on the field replaces the running total; 7 items left make 3 pairs.
  currTarget = left / 2;
  engine::log::Info("MATCH: pair merged: +{} stars (x{} next), {} stars, {} pairs left", gain, currStarCombo, currStar,
                    currTarget);
  // The win waits for the last merge in flight, and runs once.
  if (left <= 1 && pendingScores_ == 0 && !levelOver_) GameWin();
}

void GameSceneManager::GameWin() {
  if (levelOver_) return;
  // Set before the calls below, so a second win or a time-up arriving during them is turned away.
  levelOver_ = true;
  won_ = true;
  isGoing = false;
  if (GameController* c = gameController.Get()) c->OnGameWin();
  StartRoutine(SettlementRoutine());
  PluginManager::Instance().HideBanner();
}

int GameSceneManager::TimeCorrection(int s, float currTime, bool isPerfect) {
  if (s == 2) return currTime >= 450 ? 2 : (currTime >= 360 ? 1 : 0);
  if (s == 3) return isPerfect ? 0 : -2;
  if (s == 4) return isPerfect ? 2 : -2;
  // Each full 120 s left adds 2, on a base of 1, and an imperfect win takes off 3. With 250.5 s
  // left, 251 / 120 is 2, which gives 5 when perfect and 2 when not.
  if (s >= 5) return (static_cast<int>(std::ceil(currTime)) / 120) * 2 + 1 - (isPerfect ? 0 : 3);
  return 0;
}

void GameSceneManager::WinSettlementProfile() {
  Profile* p = tables::ProfileRow();
  if (!p) return;
  // Raised first because TimeCorrection below expects the new stage count.
  p->SetStageCount(p->StageCount() + 1);
  // Gives back one energy, and never lifts it above 5.
  if (p->Energy() <= 4 && !Global::IsUnlimitLife()) p->SetEnergy(p->Energy() + 1);
  Global::getStar = currStar;
  p->SetTournamentStarCount(p->TournamentStarCount() + currStar);
  p->SetStarCount(std::min(p->StarCount() + currStar, kStarCap));
  if (Global::IsJoinTeam()) p->SetTeamTournamentStarCount(p->TeamTournamentStarCount() + currStar);
  GlobalConfigData* c = tables::ConfigRow();
  int corrected = p->CorrectTime() + TimeCorrection(p->StageCount(), currTime, isPerfect);
  p->SetCorrectTime(LevelRules::ClampCorrectTime(corrected, c ? c->correct : 1.0));
}

engine::Routine GameSceneManager::SettlementRoutine() {
  // One star for each full 30 s left: 95.4 s give 3. The bonus has to be in currStar before
  // WinSettlementProfile stores it.
  int bonus = static_cast<int>(currTime) / 30;
  if (bonus < 0) bonus = 0;
  currStar += bonus;
  if (MatchHud* w = Hud()) w->TimeSettlement(bonus, currTime);
  WinSettlementProfile();
  Profile* p = tables::ProfileRow();
  // The profile has already moved on to the next stage, so the level just won is one less.
  int won = p ? p->StageCount() - 1 : 0;
  nlohmann::ordered_json values = {{"level", won}, {"pass", 1}, {"time", stageTime - currTime}, {"remain_item", 0}};
  Utility::LogEvent("level_ending_" + std::to_string(won), values);
  engine::log::Info("MATCH: level won: time bonus {} stars, {} stars in all; stageCount {}, starCount {}, correctTime {}",
                    bonus, currStar, p ? p->StageCount() : 0, p ? p->StarCount() : 0, p ? p->CorrectTime() : 0);
  // The win screen waits for the HUD's settlement to finish; if the HUD disappears, the wait ends
  // as well.
  for (MatchHud* w = Hud(); w && !w->isSettlementOver; w = Hud()) co_await engine::NextFrame();
  if (MatchHud* w = Hud()) w->OnGameWin();
  PluginManager::Instance().HideBanner();
}

// Stops play but leaves the profile alone: the stars and the time correction are settled in
// GameFail if no revive follows.
void GameSceneManager::GameOver() {
  if (levelOver_) return;
  levelOver_ = true;
  timeUp_ = true;
  isGoing = false;
  // Revive does not set this back, so a win after a revive counts as imperfect.
  isPerfect = false;
  AudioManager::TryPlayTone("lose");
  engine::log::Info("MATCH: time is up with {} pairs left", currTarget);
  if (MatchHud* w = Hud()) w->OnGameOver();
  if (GameController* c = gameController.Get()) c->OnGameOver();
  PluginManager::Instance().HideBanner();
}

void GameSceneManager::Revive() {
  if (!timeUp_) {
    engine::log::Info("MATCH: nothing to revive");
    return;
  }
  timeUp_ = false;
  // Cleared before play resumes, since IsPlaying stays false while the level is over. Stars and
  // combo carry on from where they were.
  levelOver_ = false;
  AddGameTime(60, false);
  isGoing = true;
  engine::log::Info("MATCH: revived with 60 s");
}

void GameSceneManager::FailSettlementProfile() {
  Profile* p = tables::ProfileRow();
  Global::getStar = currStar;
  if (!p) return;
  p->SetTournamentStarCount(p->TournamentStarCount() + currStar);
  p->SetStarCount(std::min(p->StarCount() + currStar, kStarCap));
  if (Global::IsJoinTeam()) p->SetTeamTournamentStarCount(p->TeamTournamentStarCount() + currStar);
  // A loss eases the next limit as a win that was not perfect would; left as it was, a player
  // who loses without reviving would meet the same ever shorter limit for good.
  GlobalConfigData* c = tables::ConfigRow();
  // A loss does not raise the stage count, so 1 is added here to pick the case a win would have
  // used. With a stage count of 3 that is case 4, and the correction is -2.
  int corrected = p->CorrectTime() + TimeCorrection(p->StageCount() + 1, currTime, false);
  p->SetCorrectTime(LevelRules::ClampCorrectTime(corrected, c ? c->correct : 1.0));
}

void GameSceneManager::GameFail() {
  // Only a time-up can still end in a loss; a won or lost level stays as it is.
  if (levelOver_ && !timeUp_) return;
  // The flags are set before the settlement, so a repeated call returns above and the stars are
  // not added twice.
  levelOver_ = true;
  timeUp_ = false;
  isGoing = false;
  FailSettlementProfile();
  Profile* p = tables::ProfileRow();
  int level = p ? p->StageCount() : 0;
  int remain = gameController ? gameController->ItemCountOnField() : 0;
  nlohmann::ordered_json values = {
      {"level", level}, {"pass", 0}, {"time", stageTime - currTime}, {"remain_item", remain}};
  Utility::LogEvent("level_ending_" + std::to_string(level), values);
  engine::log::Info("MATCH: level lost with {} stars", currStar);
  PluginManager::Instance().HideBanner();
  if (MatchHud* w = Hud()) w->OnGameFail();
}

// Ends the level without touching the profile or logging a result. LevelStartRoutine sees
// levelOver_ and stops.
void GameSceneManager::FailedStart() {
  if (levelOver_) return;
  levelOver_ = true;
  timeUp_ = false;
  isGoing = false;
  PluginManager::Instance().HideBanner();
  engine::log::Error("MATCH: the level cannot start without items; back home");
  Global::GoHomeScene();
}
