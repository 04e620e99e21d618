/*
 * Runs the repeating season cycle and answers what other screens ask about lives, teams and
 * rewards. On a first start, Start places the player inside the cycle through InitSeason; after
 * that Update watches two timers, one per phase, and once both have run out it calls SeasonConver
 * for the break or ResetSeason for a new season. The reward flags are kept in the profile row,
 * while the static fields last only as long as the process. ClaimTimerHelper must have built the
 * timers before Start, which looks them up by name and keeps the pointers.
 */
#include "home/state/Global.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frame/SceneNavigation.h"
#include "frame/GameHooks.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/TimeManager.h"
#include "data/Rows.h"

PAIRFALL_COMPONENT(Global)

namespace {
ClaimTimerObject* Timer(const char* name) { return ClaimTimerHelper::Instance().GetClaimTimer(name); }
void SetPeriod(ClaimTimerObject* t, int period) {
  // A missing timer or row is skipped silently, so callers need no check of their own.
  if (t && t->ClaimTimerDataRow()) t->Data().SetPeriod(period);
}
}  // namespace

Global* Global::Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }

void Global::ResetStatics() {
  usePioneerBooster1 = usePioneerBooster2 = false;
  teamState = TeamTournamentState::TeamTournamenting;
  getStar = currStar = currCoin = 0;
  // Cleared so that IsUnlimitLife looks the timer up again instead of using the old pointer.
  unlimitLifeTime = nullptr;
  giveLives.clear();
  giveLivesName.clear();
}

bool Global::IsUnlimitLife() {
  if (!unlimitLifeTime) unlimitLifeTime = Timer("unlimited_time");
  // Here the running period is the reward itself: lives are unlimited while time remains, and a
  // ready timer means they are not.
  return unlimitLifeTime && unlimitLifeTime->GetTimeToClaim() > 0;
}

bool Global::IsJoinTeam() {
  Profile* p = tables::ProfileRow();
  // The stored name "0" stands for no team; a missing profile also counts as not joined.
  return p && p->TeamName() != "0";
}

bool Global::IsTeamChestFull() {
  if (!IsJoinTeam()) return false;
  Profile* p = tables::ProfileRow();
  GlobalConfigData* c = tables::ConfigRow();
  if (!tables::FindTeam(p->TeamName())) {
    engine::log::Warn("GLOBAL: no team row named \"{}\"; the team chest counts as not full", p->TeamName());
    return false;
  }
  const auto& teamStars = VERodo::Hooks().teamStars;
  if (!teamStars) {
    engine::log::Warn("GLOBAL: no team scores in this build; the team chest counts as not full");
    return false;
  }
  return c && teamStars(p->TeamName()) >= c->teamChestStarRequest;
}

// Each flag is a number column in the profile, written as 1 or 0. Without a profile row the getter
// gives false and the setter drops the value.
#define PAIRFALL_PROFILE_FLAG(Getter, Setter, Column)   \
  bool Global::Getter() {                              \
    Profile* p = tables::ProfileRow();                 \
    return p && p->Column() != 0;                      \
  }                                                    \
  void Global::Setter(bool v) {                        \
    if (Profile* p = tables::ProfileRow()) p->Set##Column(v ? 1 : 0); \
  }
PAIRFALL_PROFILE_FLAG(IsGetStarTournament, SetIsGetStarTournament, GetStarTour)
PAIRFALL_PROFILE_FLAG(IsGetTeamTournament, SetIsGetTeamTournament, GetTeamTour)
PAIRFALL_PROFILE_FLAG(IsGetTeamChest, SetIsGetTeamChest, GetTeamChest)
PAIRFALL_PROFILE_FLAG(isSpecialOffer1, SetIsSpecialOffer1, FirstBundle)
#undef PAIRFALL_PROFILE_FLAG

long long Global::SeasonTime() {
  GlobalConfigData* c = tables::ConfigRow();
  // StartTime is written from SystemTimeStamp, so the difference must be taken on that same clock
  // and not on TimeStamp.
  return TimeManager::SystemTimeStamp() - (c ? c->StartTime() : 0);
}

bool Global::IsSeasonEnd() {
  ClaimTimerObject* t = Timer("startournament2");
  // True through the whole break as well, because this timer stays ready until the next season
  // claims it.
  return t && t->IsReady();
}

void Global::GoHomeScene(std::function<void()> callback) {
  VERodo::SceneNavigation::Go(VERodo::kHomeScene, std::move(callback));
}
void Global::GoGameScene(std::function<void()> callback) {
  VERodo::SceneNavigation::Go(VERodo::kMatchScene, std::move(callback));
}
void Global::GoTutorialScene(std::function<void()> callback) {
  VERodo::SceneNavigation::Go(VERodo::kTutorialScene, std::move(callback));
}

bool Global::IsNetConnect() { return engine::Device::InternetReachable(); }
// The desktop build has one kind of connection; reachable counts as the local network.
bool Global::IsWifi() { return engine::Device::InternetReachable(); }
std::string Global::GetNationality() { return tables::SystemLanguageNumber(); }

std::string Global::GetFormatTime(int seconds) {
  if (seconds < 0) seconds = 0;
  int h = seconds / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
  char buf[32];
  // The hours appear from one hour on: 3599 gives "59:59" and 3600 gives "01:00:00".
  if (seconds < 3600) std::snprintf(buf, sizeof buf, "%02d:%02d", m, s);
  else std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  return buf;
}

void Global::Awake() { instance_ = this; }

void Global::OnDestroy() {
  // Cleared only if it still points at this object, so a newer Global that has registered itself
  // is kept.
  if (instance_.Id() == Id()) instance_.Reset();
}

void Global::Start() {
  seasonDuringTime = Timer("startournament2");
  seasonFinishTime = Timer("startournament1");
  GlobalConfigData* c = tables::ConfigRow();
  // A stored start time of 0 marks the first start, so the season is placed in the cycle once and
  // later starts leave it alone.
  if (c && c->GameStartTime() == 0) {
    c->SetGameStartTime(TimeManager::SystemTimeStamp());
    if (Profile* p = tables::ProfileRow()) p->SetNationality(GetNationality());
    InitSeason();
  }
  // The team state is not saved: a restart in the break after the team reward or the chest was
  // taken would hide the chest again.
  if (IsJoinTeam() && IsSeasonEnd() && (IsGetTeamTournament() || IsGetTeamChest()))
    teamState = TeamTournamentState::TeamChesting;
  CheckDailyInfo();
}

void Global::InitSeason() {
  // The constants, not the rows' periods: an earlier season step may have shortened those.
  const long long D = seasonPeriod, F = seasonEndPeriod;
  long long now = TimeManager::SystemTimeStamp();
  // The cycle is counted from time 0, so the position depends on the clock alone. Adding the
  // length and reducing again keeps p at 0 or above even for a negative clock.
  long long p = ((now % (D + F)) + (D + F)) % (D + F);
  if (p <= D) {
    // The period is cut to what is left of the phase: p = 100000 leaves 245600 s. The claim is
    // forced because the timer need not be ready yet.
    SetPeriod(seasonDuringTime, static_cast<int>(D - p));
    if (seasonDuringTime) seasonDuringTime->Claim(true, false);
  } else {
    // With p = 400000 the break is 54400 s old, so 204800 s remain.
    SetPeriod(seasonFinishTime, static_cast<int>(F - (p - D)));
    if (seasonFinishTime) seasonFinishTime->Claim(true, false);
  }
  // Dated back to the start of the current cycle, which makes SeasonTime equal p now and reach
  // kWholeSeason when the cycle ends.
  if (GlobalConfigData* c = tables::ConfigRow()) c->SetStartTime(now - p);
  engine::log::Info("GLOBAL: season placed {} s into its cycle", p);
}

void Global::Update() {
  if (engine::Time::frameCount() % 30 != 0) return;
  if (!seasonDuringTime || !seasonFinishTime) return;
  // While either phase is running its timer is not ready, so passing this test means a phase has
  // ended and the next must be chosen.
  if (!seasonDuringTime->IsReady() || !seasonFinishTime->IsReady()) return;
  // When the tournament phase ends on time, SeasonTime is 345600 and the break follows; after the
  // break it is 604800 and a new season starts. A player who stays away past the full week goes
  // straight to the new season.
  if (SeasonTime() < kWholeSeason) SeasonConver();
  else ResetSeason();
}

void Global::SeasonConver() {
  SetPeriod(seasonFinishTime, seasonEndPeriod);
  if (seasonFinishTime) seasonFinishTime->Claim(false, false);
  engine::log::Info("GLOBAL: tournament phase over, break of {} s", seasonEndPeriod);
  RefreshHomePlayView();
}

void Global::ResetSeason() {
  if (GlobalConfigData* c = tables::ConfigRow())
    c->SetStartTime(TimeManager::SystemTimeStamp());
  if (Profile* p = tables::ProfileRow()) {
    p->SetTournamentStarCount(0);
    p->SetTeamTournamentStarCount(0);
  }
  // Must come before the flags are cleared below, since it reads the chest flag. A full chest that
  // was not taken leaves teamState as it is.
  if (IsGetTeamChest() || !IsTeamChestFull()) teamState = TeamTournamentState::TeamTournamenting;
  SetIsGetStarTournament(false);
  SetIsGetTeamChest(false);
  SetIsGetTeamTournament(false);
  SetPeriod(seasonDuringTime, seasonPeriod);
  if (seasonDuringTime) seasonDuringTime->Claim(false, false);
  engine::log::Info("GLOBAL: new season");
  RefreshHomePlayView();
}

void Global::RefreshHomePlayView() {
  if (const auto& refresh = VERodo::Hooks().refreshPlayPage) refresh();
}

void Global::CheckDailyInfo() {
  if (ClaimTimerObject* daily = Timer("daily_reward"); daily && daily->IsReady()) {
    if (Profile* p = tables::ProfileRow()) {
      p->SetRefreshAdsCount(1);
      p->SetTenGoldTimesRemain(10);
    }
    // Starts the next daily period, so another start within it does not refill the counters.
    daily->Claim(false, false);
  }
  const auto& rows = tables::AskLivesRows();
  for (int i = 0; i < 5 && i < static_cast<int>(rows.size()); ++i) {
    // The row's index is stored as userID, so skipped rows leave gaps: names in rows 0 and 2 give
    // 0 and 2.
    if (rows[i] && rows[i]->PlayerName() != "0") giveLivesName.push_back(GetLiveInfo{i, rows[i]->PlayerName()});
  }
}
