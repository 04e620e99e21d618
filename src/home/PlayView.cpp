/*
 * Runs the play page: RefreshInfo turns the profile, the chest tables and the season state into
 * labels, bars and visible buttons, and Update keeps the time labels running. RefreshInfo also
 * stores the timers that Update reads each frame, so a change of season needs a new RefreshInfo to
 * switch timers. The buttons push dialogs, and the chest dialogs are given RefreshInfo as their
 * callback. After a level, GetStar starts the star flight and CountStars finishes it; meanwhile
 * flyingStars_ keeps RefreshInfo away from the star label and bar.
 */
#include "home/PlayView.h"

#include <algorithm>
#include <cmath>

#include "data/GameData.h"
#include "data/LevelRules.h"
#include "data/Profile.h"
#include "data/Rows.h"
#include "data/StarChestData.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/Shop.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "hud/FlyCoinController.h"
#include "services/AudioManager.h"
#include "services/LTLocalization.h"
#include "services/PluginManager.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(PlayView)

namespace {
using dialogs::Click;
void Shown(engine::Button* b, bool on) {
  if (b && b->gameObject()->activeSelf() != on) b->gameObject()->SetActive(on);
}
void Shown(engine::GameObject* g, bool on) {
  if (g && g->activeSelf() != on) g->SetActive(on);
}
// Update comes through here every frame, so the text is set only when it differs.
void Set(engine::Text* t, const std::string& s) {
  if (t && t->text != s) t->SetText(s);
}
// Callers may pass ratios above 1, such as 7 stars for a goal of 5; the bar is then simply full.
// NaN and infinity give an empty bar.
void Fill(engine::Image* img, float v) {
  if (img) img->fillAmount = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
std::string Tr(const char* key) { return VERodo::LTLocalization::GetText(key); }
// One line per distinct bad value.
void WarnOnce(long long& last, long long value, const char* what) {
  if (last == value) return;
  last = value;
  engine::log::Warn("HOME: {} ({}); read so that nothing divides by zero", what, value);
}
// One remembered value per warning. The offer check runs every frame and would otherwise log every
// frame.
long long badGoal = -1, badChest = -1, badOfferPeriod = -1;
}  // namespace

void PlayView::VisitFields(engine::FieldVisitor& v) {
  v.Field("startBtn", startBtn);
  v.Field("levelChestBtn", levelChestBtn);
  v.Field("starChestBtn", starChestBtn);
  v.Field("noAdsBtn", noAdsBtn);
  v.Field("specialOfferBtn", specialOfferBtn);
  v.Field("starTournamentBtn", starTournamentBtn);
  v.Field("teamTournametBtn", teamTournametBtn);
  v.Field("teamChestBtn", teamChestBtn);
  v.Field("pigBtn", pigBtn);
  v.Field("levelTxt", levelTxt);
  v.Field("offerTimeTxt", offerTimeTxt);
  v.Field("starTournamentTimeTxt", starTournamentTimeTxt);
  v.Field("teamTournametTimeTxt", teamTournametTimeTxt);
  v.Field("levelChestTxt", levelChestTxt);
  v.Field("starChestTxt", starChestTxt);
  v.Field("levelChestProgress", levelChestProgress);
  v.Field("starChestProgress", starChestProgress);
  v.Field("levelProgress", levelProgress);
  v.Field("starPrefab", starPrefab);
  v.Field("teamBtnGo", teamBtnGo);
}

// Clears old listeners before adding its own, so a repeated Init leaves one action per button.
// RefreshInfo comes last and also fetches the timers; until then Update has to cope with null
// ones.
void PlayView::Init() {
  engine::Handle<PlayView> self(this);
  auto wire = [&](engine::Button* b, void (PlayView::*fn)()) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self, fn] {
      if (PlayView* v = self.Get()) (v->*fn)();
    });
  };
  wire(startBtn.Get(), &PlayView::StartGame);
  wire(levelChestBtn.Get(), &PlayView::OpenLevelChest);
  wire(starChestBtn.Get(), &PlayView::OpenStarChest);
  wire(noAdsBtn.Get(), &PlayView::GotoNoAds);
  wire(specialOfferBtn.Get(), &PlayView::OpenSpeicalOfferChest);
  wire(starTournamentBtn.Get(), &PlayView::OpenStarTournament);
  wire(teamTournametBtn.Get(), &PlayView::OpenTeamTournament);
  wire(teamChestBtn.Get(), &PlayView::OpenTeamChest);
  wire(pigBtn.Get(), &PlayView::OpenPig);
  RefreshInfo();
}

// Reads the first row of the star chest table. The fallback is 1, not 0, because callers divide by
// the result.
int PlayView::StarGoal() {
  auto& rows = GameData::Instance().starChestDataList;
  int goal = rows.empty() || !rows[0] ? 0 : rows[0]->starCount;
  if (goal <= 0) {
    WarnOnce(badGoal, goal, "the star chest goal is not positive");
    return 1;
  }
  return goal;
}

// Without a profile row everything stays as it was, including the stored timers. It can be called
// at any time, as the dialogs do after a claim.
void PlayView::RefreshInfo() {
  Profile* p = tables::ProfileRow();
  if (!p) return;
  int stage = std::max(0, p->StageCount());
  // StageCount starts at 0 and the shown level at 1.
  Set(levelTxt.Get(), VERodo::LTLocalization::GetText("level_n", std::to_string(stage + 1)));
  // The bar starts at a tenth and rises by 0.8 per hundred stages: stage 0 gives 0.1, stage 50
  // gives 0.5, stage 100 gives 0.9. Fill holds it at full from stage 113 on.
  Fill(levelProgress.Get(), float(stage) / 100.0f * 0.8f + 0.1f);

  // Level chest; past the last row the chests go on at the last row's spacing.
  int k = std::max(0, p->UnlockedLevelChestCount());
  int next = LevelRules::LevelChestPass(k);
  // The bar runs from the previous chest's goal to the next one; the first chest starts from 0.
  int prev = k > 0 ? LevelRules::LevelChestPass(k - 1) : 0;
  Shown(levelChestBtn.Get(), next > 0 && stage + 1 >= next);
  Set(levelChestTxt.Get(), std::to_string(stage + 1) + "/" + std::to_string(next));
  // Goals that do not rise would divide by zero or turn the bar backwards, so it shows just full
  // or empty.
  if (next - prev <= 0) {
    WarnOnce(badChest, next, "level chest goals do not rise");
    Fill(levelChestProgress.Get(), next > 0 && stage + 1 >= next ? 1.0f : 0.0f);
  } else {
    // With goals 10 and 20 and a StageCount of 14, the level is 15 and the bar shows 5/10, half
    // full.
    Fill(levelChestProgress.Get(), float(stage - prev + 1) / float(next - prev));
  }

  int goal = StarGoal();
  int stars = std::max(0, p->StarCount());
  Shown(starChestBtn.Get(), stars >= goal);
  // During the star effect CountStars owns the label and bar; writing them here would jump to the
  // final count too early.
  if (!flyingStars_) {
    Set(starChestTxt.Get(), std::to_string(stars) + "/" + std::to_string(goal));
    Fill(starChestProgress.Get(), float(stars) / float(goal));
  }
  Shown(noAdsBtn.Get(), !PluginManager::Instance().AdsDisable());

  // The tournament, team and pig buttons appear from StageCount 5, which is level 6.
  // RefreshSpecialOfferTime uses the same limit for their time labels.
  if (stage < 5) {
    Shown(starTournamentBtn.Get(), false);
    Shown(teamBtnGo.Get(), false);
    Shown(pigBtn.Get(), false);
  } else {
    Shown(pigBtn.Get(), true);
    Shown(starTournamentBtn.Get(), true);
    Shown(teamBtnGo.Get(), true);
    bool tournament = Global::teamState == TeamTournamentState::TeamTournamenting ||
                      Global::teamState == TeamTournamentState::TeamTournamentEnd;
    // The two team buttons exclude each other: one of them shows, depending on teamState.
    Shown(teamTournametBtn.Get(), tournament);
    Shown(teamChestBtn.Get(), !tournament);
  }
  auto& timers = ClaimTimerHelper::Instance();
  // The timer is picked by the season state at this moment and kept until the next refresh.
  tournamentTime = timers.GetClaimTimer(Global::IsSeasonEnd() ? "startournament1" : "startournament2");
  isTeamChestFull = Global::IsTeamChestFull();
  specialOfferTime = timers.GetClaimTimer("specialoffer");
}

void PlayView::Update() { RefreshSpecialOfferTime(); }

void PlayView::RefreshSpecialOfferTime() {
  // Both the stored timer and its data row must exist; otherwise the offer label keeps its text.
  if (specialOfferTime && specialOfferTime->ClaimTimerDataRow()) {
    int left = specialOfferTime->GetTimeToClaim();
    Set(offerTimeTxt.Get(), Global::GetFormatTime(left));
    if (left <= 0) {
      // Without a positive period the offer is neither claimed nor swapped, and the label goes on
      // showing the time left.
      if (specialOfferTime->Data().Period() <= 0) {
        WarnOnce(badOfferPeriod, specialOfferTime->Data().Period(), "the special offer period is not positive");
      } else {
        // The two offers take turns, one per period.
        specialOfferTime->Claim(true);
        Global::SetIsSpecialOffer1(!Global::isSpecialOffer1());
        engine::log::Info("HOME: special offer {} now", Global::isSpecialOffer1() ? 1 : 2);
      }
    }
  }
  Profile* p = tables::ProfileRow();
  // Below this limit RefreshInfo hides the buttons that carry these labels, so their text is not
  // worked out.
  if (!p || p->StageCount() <= 4) return;
  // Shared by the star and team labels, which count down on the same timer; without a timer it
  // formats 0.
  auto format = [this] { return Global::GetFormatTime(tournamentTime ? tournamentTime->GetTimeToClaim() : 0); };
  bool seasonEnd = Global::IsSeasonEnd();
  Set(starTournamentTimeTxt.Get(), seasonEnd && !Global::IsGetStarTournament() ? Tr("finish") : format());
  // The team label is chosen in this order: "join" without a team, then "finish" for a full team
  // chest or an ended season whose team result has not been collected, and otherwise the time
  // left.
  if (!Global::IsJoinTeam()) Set(teamTournametTimeTxt.Get(), Tr("join"));
  else if ((Global::teamState == TeamTournamentState::TeamChesting && isTeamChestFull) ||
           (seasonEnd && !Global::IsGetTeamTournament()))
    Set(teamTournametTimeTxt.Get(), Tr("finish"));
  else Set(teamTournametTimeTxt.Get(), format());
}

bool PlayView::IsReadyGame() const {
  Profile* p = tables::ProfileRow();
  // Unlimited lives are tested first and need no profile row, so StartGame must still allow for a
  // null profile after this returns true.
  return Global::IsUnlimitLife() || (p && p->Energy() > 0);
}

void PlayView::StartGame() {
  Profile* p = tables::ProfileRow();
  if (IsReadyGame()) {
    engine::log::Info("HOME: play, level {}", p ? p->StageCount() + 1 : 0);
    ContextManager::Instance().Push(std::make_shared<DengjiViewContext>());
    return;
  }
  // The callback goes to the window, not to this page, because the lives are shown in the top bar.
  ContextManager::Instance().Push(std::make_shared<GetMoreLivesViewContext>(p && p->Energy() > 0, [] {
    if (HomeWindow* w = HomeWindow::Instance()) w->RefreshProperty();
  }));
}

void PlayView::OpenLevelChest() {
  Click();
  engine::Handle<PlayView> self(this);
  // The flag selects the chest: false for the level chest, true for the star chest. The callback
  // moves the label, bar and button on to the next goal.
  ContextManager::Instance().Push(std::make_shared<BaoxiangClaimViewContext>(false, [self] {
    if (PlayView* v = self.Get()) v->RefreshInfo();
  }));
}

void PlayView::OpenStarChest() {
  Click();
  engine::Handle<PlayView> self(this);
  ContextManager::Instance().Push(std::make_shared<BaoxiangClaimViewContext>(true, [self] {
    if (PlayView* v = self.Get()) v->RefreshInfo();
  }));
}

void PlayView::GotoNoAds() {
  shop::BuyBundle(shop::kNoAdsBundle);
  // Reads AdsDisable again, so the button disappears if the purchase has switched ads off.
  RefreshInfo();
}

void PlayView::OpenSpeicalOfferChest() {
  Click();
  ContextManager::Instance().Push(std::make_shared<SpecialOfferViewContext>(Global::isSpecialOffer1()));
}

void PlayView::OpenStarTournament() {
  Click();
  // The network is checked before the name, so an offline player gets the error dialog and is not
  // asked for a name first.
  if (!Global::IsNetConnect()) {
    ContextManager::Instance().Push(std::make_shared<ServerErrorViewContext>());
    return;
  }
  Profile* p = tables::ProfileRow();
  if (!p || p->PlayerName() == "0") {
    // No follow-up is passed, so entering a name does not open the tournament from here.
    ContextManager::Instance().Push(std::make_shared<NickViewContext>(nullptr));
    return;
  }
  // The flag is true under the same condition that makes the star label read "finish".
  ContextManager::Instance().Push(
      std::make_shared<StarTournamentClaimViewContext>(Global::IsSeasonEnd() && !Global::IsGetStarTournament()));
}

// The team buttons' gates: no team leads to the team page, no network to the server-error
// dialog; true when the button may open its dialog.
bool PlayView::PassTeamGates() {
  // The team is tested first: a player without one is sent to the team page even when offline.
  if (!Global::IsJoinTeam()) {
    if (HomeWindow* w = HomeWindow::Instance()) w->GotoJoinTeam();
    return false;
  }
  if (!Global::IsNetConnect()) {
    ContextManager::Instance().Push(std::make_shared<ServerErrorViewContext>());
    return false;
  }
  return true;
}

void PlayView::OpenTeamTournament() {
  Click();
  if (!PassTeamGates()) return;
  ContextManager::Instance().Push(
      std::make_shared<TeamTournamentViewContext>(Global::IsSeasonEnd() && !Global::IsGetTeamTournament()));
}

void PlayView::OpenTeamChest() {
  Click();
  if (!PassTeamGates()) return;
  ContextManager::Instance().Push(std::make_shared<TeamChestViewContext>(Global::IsGetTeamChest()));
}

void PlayView::OpenPig() {
  Click();
  ContextManager::Instance().Push(std::make_shared<PigViewContext>());
}

// Compares the star count kept in currStar with the profile's current count and animates the
// difference. Equal counts leave the label and bar untouched.
void PlayView::GetStar() {
  Profile* p = tables::ProfileRow();
  if (!p) return;
  int to = std::max(0, p->StarCount());
  int from = Global::currStar;
  if (from == to) return;
  // A kept count of 12 against a stored 8 cannot be animated upwards; it is logged and reset, and
  // the label keeps its value.
  if (from < 0 || from > to) {
    engine::log::Warn("HOME: stars at the level's start ({}) do not fit the count {}; no star effect", from, to);
    Global::currStar = 0;
    return;
  }
  int goal = StarGoal();
  // Set before the label goes back to the old count, so that a RefreshInfo during the flight
  // cannot overwrite it.
  flyingStars_ = true;
  Set(starChestTxt.Get(), std::to_string(from) + "/" + std::to_string(goal));
  Fill(starChestProgress.Get(), float(from) / float(goal));
  engine::log::Info("HOME: {} new stars fly to the star chest", to - from);
  HomeWindow* w = HomeWindow::Instance();
  engine::GameObject* start = w ? w->effectStartPoint.Get() : nullptr;
  glm::vec3 base = start ? start->transform().localPosition : glm::vec3(0);
  engine::Handle<PlayView> self(this);
  engine::GameObject* target = starChestTxt.Get() ? starChestTxt.Get()->gameObject() : nullptr;
  // The count starts from the flight's callback. The numbers are copied into it, so a later change
  // of the profile does not alter this run.
  FlyCoinController::Instance().FlyCoin(starPrefab.Get(), base, target, 10, 0.3f, true, 0.1f, [self, from, to, goal] {
    if (PlayView* v = self.Get()) v->StartRoutine(CountStars(self, from, to, goal));
  });
}

// Counts label and bar from the old to the new total over 1.5 seconds. The page is fetched again
// after each wait, and the routine ends if it is gone.
engine::Routine PlayView::CountStars(engine::Handle<PlayView> self, int from, int to, int goal) {
  co_await engine::NextFrame();
  float t = 0;
  while (t < 1.5f) {
    PlayView* v = self.Get();
    if (!v) co_return;
    // Going from 10 to 16 stars, the label shows 13 at t = 0.75. Fractions are dropped, so the
    // exact total is written after the loop.
    int now = from + int(float(to - from) * (t / 1.5f));
    Set(v->starChestTxt.Get(), std::to_string(now) + "/" + std::to_string(goal));
    Fill(v->starChestProgress.Get(), float(now) / float(goal));
    t += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  if (PlayView* v = self.Get()) {
    Set(v->starChestTxt.Get(), std::to_string(to) + "/" + std::to_string(goal));
    Fill(v->starChestProgress.Get(), float(to) / float(goal));
    // Gives the label and bar back to RefreshInfo, once the final values are in place.
    v->flyingStars_ = false;
  }
  Global::currStar = 0;
}
