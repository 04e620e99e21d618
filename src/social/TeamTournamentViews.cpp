/*
 * Drives the team tournament and team chest dialogs, which share the helpers at the top:
 * PlayerTeam finds the player's team row, TeamStandings ranks its people by stars, and Members
 * gives the divisor for a share. In both dialogs OnEnter wires the buttons and hands a context
 * flag to Init, which saves the season start and fills the rows; Claim then pays the reward
 * divided by the member count. TournamentPart keeps the own team's place and reward, and the
 * tournament's Claim reads them, so the standings must be built before a claim.
 */
#include "social/TeamTournamentViews.h"

#include <algorithm>
#include <set>

#include "data/GameData.h"
#include "data/Profile.h"
#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "home/state/ClaimTimerObject.h"
#include "home/state/Global.h"
#include "social/TeamPartManager.h"
#include "social/TournamentCommon.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(TeamTournametDetail)
PAIRFALL_COMPONENT(TeamTournamentMemberDetail)
PAIRFALL_COMPONENT(TournamentPart)
PAIRFALL_COMPONENT(TournamentMyTeamPart)
PAIRFALL_COMPONENT(TeamTournamentView)
PAIRFALL_COMPONENT(TeamChestDetail)
PAIRFALL_COMPONENT(TeamChestView)

namespace tournament {

// Null when there is no profile row, when the player has joined no team, or when the team's name
// matches no row. Callers must handle null; the views then show no team rows and pay no share.
Team* PlayerTeam() {
  Profile* p = tables::ProfileRow();
  if (!p || !Global::IsJoinTeam()) return nullptr;
  Team* t = tables::FindTeam(p->TeamName());
  // Lives for the whole run, so a missing name is logged once however often the dialogs ask for
  // the team.
  static std::set<std::string> warned;
  if (!t && warned.insert(p->TeamName()).second)
    engine::log::Warn("SOCIAL: no team row named \"{}\"; no team rows are shown and nothing is paid", p->TeamName());
  return t;
}

// Turns a count of 0 or less into 0, which both Claim methods test for before they divide.
int Members(const Team& team) {
  if (team.Member() > 0) return team.Member();
  engine::log::Warn("SOCIAL: team \"{}\" has {} members; its share is 0", team.TeamNames(), team.Member());
  return 0;
}

// Lists the mates and the player, most stars first. The player's stars come from UserInfo, or from
// the profile's team tournament count when playerStarsFromTeam is set: the chest passes true, the
// my-team tab false.
std::vector<UserInfo> TeamStandings(const Team& team, bool playerStarsFromTeam) {
  long long h = SeasonHours();
  const int slots = int(GameData::Instance().teamMemberList.size());
  std::vector<UserInfo> list;
  // The mates in table order (the player's own slot, the last row, is never one of them).
  int mates = std::min(std::max(0, team.Member() - 1), slots - 1);
  // mates leaves one place for the player and stays off the last slot: with 50 slots, a team of 30
  // lists 29 mates and a team of 60 lists 49. An empty table makes it -1, which GetMembers clamps
  // to an empty list.
  for (TeamMember* row : TeamPartManager::GetMembers(team.TeamNames(), mates)) {
    if (!row) continue;
    UserInfo info(*row, team.id);
    // Replaces whatever stars the member row gave with the season's hours times the row's rate,
    // capped so that the cast to int cannot overflow.
    info.star = int(std::min<long long>(h * row->memberStarIncrease, 2'000'000'000));
    info.tag = UserTag::Machine;
    list.push_back(std::move(info));
  }
  UserInfo self(true);
  if (playerStarsFromTeam)
    if (Profile* p = tables::ProfileRow()) self.star = p->TeamTournamentStarCount();
  list.push_back(std::move(self));
  // Being stable, the sort keeps a mate with equal stars above the player, who was appended last.
  std::stable_sort(list.begin(), list.end(), [](const UserInfo& a, const UserInfo& b) { return a.star > b.star; });
  return list;
}

}  // namespace tournament

using namespace tournament;

namespace {
TeamTournament* Row(int i) {
  auto& rows = GameData::Instance().teamTournamentList;
  return i >= 0 && i < int(rows.size()) ? rows[size_t(i)].get() : nullptr;
}
// icons[0] is the ordinary look and icons[1] the own one. A list too short for the chosen look
// leaves the image as it was.
void SetBgIcon(engine::Image* bg, const std::vector<std::string>& icons, bool own) {
  size_t k = own ? 1 : 0;
  if (bg && icons.size() > k) bg->sprite = icons[k];
}
}  // namespace

// ---- rows

void TeamTournametDetail::VisitFields(engine::FieldVisitor& v) {
  v.Field("No", No);
  v.Field("teamTxt", teamTxt);
  v.Field("rewardTxt", rewardTxt);
  v.Field("starTxt", starTxt);
  v.Field("teamIcon", teamIcon);
  v.Field("bg", bg);
  v.Field("bgIcons", bgIcons);
}

void TeamTournametDetail::Init(const TeamInfo& info, int id, int reward, bool own) {
  // Set even for the own row, so that a list without a second icon leaves that row ordinary
  // instead of with whatever look the image had before.
  SetBgIcon(bg.Get(), bgIcons, false);
  SetText(No.Get(), std::to_string(id + 1));
  SetSprite(teamIcon.Get(), "Sprite/TeamIcon/" + info.teamIcon, "Sprite/team_neutral");
  SetText(teamTxt.Get(), info.teamName);
  SetText(starTxt.Get(), std::to_string(info.teamStar));
  SetText(rewardTxt.Get(), std::to_string(reward));
  if (own) SetBgIcon(bg.Get(), bgIcons, true);
}

void TeamTournamentMemberDetail::VisitFields(engine::FieldVisitor& v) {
  v.Field("No", No);
  v.Field("nameTxt", nameTxt);
  v.Field("starTxt", starTxt);
  v.Field("bg", bg);
  v.Field("bgIcons", bgIcons);
}

void TeamTournamentMemberDetail::Init(const UserInfo& info, int id) {
  SetText(No.Get(), std::to_string(id + 1));
  SetText(nameTxt.Get(), info.name);
  SetText(starTxt.Get(), std::to_string(info.star));
  SetBgIcon(bg.Get(), bgIcons, info.tag == UserTag::Player);
}

void TeamChestDetail::VisitFields(engine::FieldVisitor& v) {
  v.Field("NoTxt", NoTxt);
  v.Field("nameTxt", nameTxt);
  v.Field("starTxt", starTxt);
  v.Field("tops", tops);
  v.Field("top", top);
  v.Field("bg", bg);
  v.Field("bgIcons", bgIcons);
}

void TeamChestDetail::Init(const UserInfo& info, int id) {
  SetBgIcon(bg.Get(), bgIcons, false);
  SetText(nameTxt.Get(), info.name);
  SetText(starTxt.Get(), std::to_string(info.star));
  // The first three places show a medal instead of the number, provided tops has an image for
  // them: with two images, the third place shows its number.
  bool medal = id >= 0 && id < 3 && id < int(tops.size());
  if (engine::Image* m = top.Get()) {
    SetShown(m->gameObject(), medal);
    if (medal) m->sprite = tops[size_t(id)];
  }
  if (engine::Text* n = NoTxt.Get()) {
    SetShown(n->gameObject(), !medal);
    SetText(n, std::to_string(id + 1));
  }
  if (info.tag == UserTag::Player) SetBgIcon(bg.Get(), bgIcons, true);
}

// ---- team standings

void TournamentPart::Init() {
  // The list holds the rivals and, when the player has a team row, that team as well. Its place
  // and the reward of that place are left in ownRank and ownReward for the dialog.
  Team* team = PlayerTeam();
  ReturnRows(container.Get());
  long long h = SeasonHours();
  struct Entry {
    TeamInfo info;
    bool own;
  };
  std::vector<Entry> list;
  const int count = int(GameData::Instance().teamTournamentList.size());
  // The last table row is kept out of the rivals so that the own team has a place: ten filled rows
  // give nine rivals and ten places with a reward.
  for (int i = 0; i + 1 < count; ++i) {
    TeamTournament* row = Row(i);
    if (!row) continue;
    TeamInfo info;
    // A row still holding a marker gets its team now and stores it at once, so that later openings
    // can show the same rival.
    if (IsMarker(row->TeamName())) {
      info = SocialInfoSpawnUtils::GenerateStarTeamInfo();
      SetTeamInfo(info, i);
    } else {
      info = GetTeamInfo(i);
    }
    info.teamStar = int(std::min<long long>(h * row->teamStarIncrease, 2'000'000'000));
    list.push_back({std::move(info), false});
  }
  if (team) {
    TeamInfo own;
    own.teamName = team->TeamNames();
    own.teamIcon = team->Icon();
    own.nationality = team->Nationality();
    own.description = team->Info();
    // A stored type other than 1, the -1 marker included, reads as open, which keeps the cast
    // inside the enum's two values.
    own.type = TeamType(team->Type() == 1 ? 1 : 0);
    own.joinLevel = team->NeededLevel();
    own.memberCount = team->Member();
    // The own team's stars are summed over its members, while a rival grows by the single hourly
    // rate of its row.
    own.teamStar = SocialInfoSpawnUtils::GetTeamStar(team->TeamNames());
    list.push_back({std::move(own), true});
  }
  // Stable: on equal stars the rivals stay above the player's team, appended last.
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.info.teamStar > b.info.teamStar; });
  // Stays -1 when the player has no team row; the dialog's log and Claim both test for that.
  ownRank = -1;
  ownReward = 0;
  for (int i = 0; i < int(list.size()); ++i) {
    // The reward belongs to the place, not to the team that was loaded from this row: after
    // sorting, entry i gets the coins of row i. A place without a row pays 0.
    TeamTournament* row = Row(i);
    int reward = row ? Reward(row->RewardCoinCount(), "a team tournament reward") : 0;
    // The own row is the appended entry, never a rival that shares its name.
    if (list[size_t(i)].own) {
      ownRank = i;
      ownReward = reward;
    }
    engine::GameObject* go = TakeRow(kRowPath, container.Get());
    if (auto* d = go ? go->GetComponent<TeamTournametDetail>() : nullptr) d->Init(list[size_t(i)].info, i, reward, list[size_t(i)].own);
  }
  StackRows(container.Get(), 130, 8, ownRank);
}

// Name and icon are all that is stored of a rival. GetTeamInfo leaves the other fields at their
// defaults, and Init works out the stars anew each time.
void TournamentPart::SetTeamInfo(const TeamInfo& info, int id) {
  if (TeamTournament* row = Row(id)) {
    row->SetTeamName(info.teamName);
    row->SetIcon(info.teamIcon);
  }
}

TeamInfo TournamentPart::GetTeamInfo(int id) {
  TeamInfo info;
  if (TeamTournament* row = Row(id)) {
    info.teamName = row->TeamName();
    info.teamIcon = row->Icon();
  }
  return info;
}

void TournamentMyTeamPart::Init() {
  // The old rows go back before the team is looked up, so a player who no longer has a team sees
  // an empty list, not the previous one.
  ReturnRows(container.Get());
  Team* team = PlayerTeam();
  if (!team) {
    StackRows(container.Get(), 110);
    return;
  }
  auto list = TeamStandings(*team, false);
  int self = -1;
  for (int i = 0; i < int(list.size()); ++i) {
    if (list[size_t(i)].tag == UserTag::Player) self = i;
    engine::GameObject* go = TakeRow(kRowPath, container.Get());
    if (auto* d = go ? go->GetComponent<TeamTournamentMemberDetail>() : nullptr) d->Init(list[size_t(i)], i);
  }
  StackRows(container.Get(), 110, 8, self);
}

// ---- tournament dialog

void TeamTournamentView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("tournamentBtn", tournamentBtn);
  v.Field("teamBtn", teamBtn);
  v.Field("closeBtn", closeBtn);
  v.Field("claimBtn", claimBtn);
  v.Field("timeTxt", timeTxt);
  v.Field("timeGroup", timeGroup);
  v.Field("tournamentGroup", tournamentGroup);
  v.Field("teamGroup", teamGroup);
  v.Field("tournamentOn", tournamentOn);
  v.Field("teamOn", teamOn);
}

void TeamTournamentView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  dialogs::Wire(closeBtn.Get(), this, &TeamTournamentView::Close);
  dialogs::Wire(tournamentBtn.Get(), this, &TeamTournamentView::GotoTournament);
  dialogs::Wire(teamBtn.Get(), this, &TeamTournamentView::GotoMyTeam);
  dialogs::Wire(claimBtn.Get(), this, &TeamTournamentView::Claim);
  auto* c = dynamic_cast<TeamTournamentViewContext*>(context.get());
  // Without a matching context the dialog opens as plain standings, with the countdown shown and
  // the claim button hidden.
  Init(c && c->canClaim);
}

void TeamTournamentView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  // Both tabs may hold rows at this point, because switching tabs hides one part without returning
  // its rows.
  if (TournamentPart* t = tournamentGroup.Get()) ReturnRows(t->container.Get());
  if (TournamentMyTeamPart* t = teamGroup.Get()) ReturnRows(t->container.Get());
  DestroySelf();
}

void TeamTournamentView::Update() { RefreshTime(); }

void TeamTournamentView::Init(bool claim) {
  canClaim = claim;
  claimed_ = false;
  openedSeason_ = SeasonStart();
  if (engine::Button* b = claimBtn.Get()) SetShown(b->gameObject(), canClaim);
  SetShown(timeGroup.Get(), !canClaim);
  seasonTime = SeasonTimer();
  // Builds the standings at once, so ownRank is ready for the log below and ownReward for a claim
  // made without touching the tabs. It must come after the season fields are set only by
  // convention of Init; the log, however, depends on it.
  ShowTab(true);
  RefreshTime();
  if (TournamentPart* t = tournamentGroup.Get()) {
    if (t->ownRank < 0) engine::log::Info("SOCIAL: team tournament shown without an own team row");
    else engine::log::Info("SOCIAL: team tournament shown, own team at place {}{}", t->ownRank + 1,
                           canClaim ? ", reward to claim" : "");
  }
}

// The chosen part is rebuilt on each switch, which brings its stars up to the current season hour.
// Going back to the tournament tab therefore refreshes ownRank and ownReward too.
void TeamTournamentView::ShowTab(bool tournament) {
  if (TournamentPart* t = tournamentGroup.Get()) SetShown(t->gameObject(), tournament);
  if (TournamentMyTeamPart* t = teamGroup.Get()) SetShown(t->gameObject(), !tournament);
  SetShown(tournamentOn.Get(), tournament);
  SetShown(teamOn.Get(), !tournament);
  if (tournament) {
    if (TournamentPart* t = tournamentGroup.Get()) t->Init();
  } else if (TournamentMyTeamPart* t = teamGroup.Get()) {
    t->Init();
  }
}

void TeamTournamentView::GotoTournament() {
  dialogs::Click();
  ShowTab(true);
}

void TeamTournamentView::GotoMyTeam() {
  dialogs::Click();
  ShowTab(false);
}

void TeamTournamentView::RefreshTime() {
  // Once the season is over the label keeps its last text.
  if (Global::IsSeasonEnd()) return;
  SetText(timeTxt.Get(), Global::GetFormatTime(seasonTime ? seasonTime->GetTimeToClaim() : 0));
}

void TeamTournamentView::Claim() {
  if (!canClaim || claimed_) return;
  // Set first, so a second tap before the dialog is gone pays nothing.
  claimed_ = true;
  TournamentPart* part = tournamentGroup.Get();
  Team* team = PlayerTeam();
  // The reward shown on the own standings row (the part keeps it after a tab switch).
  int reward = part && part->ownRank >= 0 ? part->ownReward : 0;
  int members = team ? Members(*team) : 0;
  // Whole coins only, with the remainder dropped: 1000 coins among 30 members give 33. A reward
  // smaller than the member count gives 0, and then PayCoins is not called.
  int share = members > 0 ? reward / members : 0;
  bool sameSeason = SeasonStart() == openedSeason_;
  // The state moves on to the chest if the season has ended and otherwise back to the running
  // tournament. A dialog left open into a new season must not change that season's state.
  if (sameSeason)
    Global::teamState = Global::IsSeasonEnd() ? TeamTournamentState::TeamChesting : TeamTournamentState::TeamTournamenting;
  engine::log::Info("SOCIAL: team tournament place {}: team reward {}, {} members, share {}",
                    part ? part->ownRank + 1 : 0, reward, members, share);
  if (share > 0) PayCoins(share, false, "team tournament share");
  if (sameSeason) {
    Global::SetIsGetTeamTournament(true);
    // GetTeamStar and the chest's standings read this same count, so clearing it lowers the team
    // total shown there by the player's part.
    if (Profile* p = tables::ProfileRow()) p->SetTeamTournamentStarCount(0);
  } else {
    engine::log::Warn("SOCIAL: a new season began while the team tournament dialog was open; its claim is not marked");
  }
  Close();
}

void TeamTournamentView::Close() {
  dialogs::Click();
  ContextManager::Instance().Pop();
}

// ---- team chest

void TeamChestView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("claimBtn", claimBtn);
  v.Field("closeBtn", closeBtn);
  v.Field("timeTxt", timeTxt);
  v.Field("starTxt", starTxt);
  v.Field("teamTxt", teamTxt);
  v.Field("teamIcon", teamIcon);
  v.Field("starProgress", starProgress);
  v.Field("container", container);
}

void TeamChestView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  dialogs::Wire(closeBtn.Get(), this, &TeamChestView::Close);
  dialogs::Wire(claimBtn.Get(), this, &TeamChestView::Claim);
  auto* c = dynamic_cast<TeamChestViewContext*>(context.get());
  Init(c && c->isOpen);
}

void TeamChestView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  ReturnRows(container.Get());
  DestroySelf();
}

void TeamChestView::Update() {
  // A chest already taken keeps the "complete" text that Init wrote; refreshing the time would
  // overwrite it.
  if (!isOpen) RefreshTime();
}

// open means that the chest has been taken: the claim button is hidden and the label reads
// complete. Otherwise the button appears when isFull is set, and the label counts down.
void TeamChestView::Init(bool open) {
  isOpen = open;
  claimed_ = false;
  openedSeason_ = SeasonStart();
  sensonTime = SeasonTimer();
  Team* team = PlayerTeam();
  SetText(teamTxt.Get(), team ? team->TeamNames() : "");
  SetSprite(teamIcon.Get(), "Sprite/TeamIcon/" + (team ? team->Icon() : std::string("0")), "Sprite/team_neutral");
  int stars = team ? SocialInfoSpawnUtils::GetTeamStar(team->TeamNames()) : 0;
  GlobalConfigData* c = tables::ConfigRow();
  int request = c ? c->teamChestStarRequest : 0;
  float fill = 1.0f;
  // Also reached without a config row, since request is then 0. Taking this branch avoids a
  // division by zero, and the label shows the stars against themselves.
  if (request <= 0) {
    engine::log::Warn("SOCIAL: the team chest asks for {} stars; it counts as full", request);
    SetText(starTxt.Get(), std::to_string(std::max(0, stars)) + "/" + std::to_string(std::max(0, stars)));
  } else {
    // Divided as floats, because whole numbers would leave the bar empty until the request is met:
    // 150 of 600 gives 0.25.
    fill = float(stars) / float(request);
    // The label stops at the request: 700 stars of 600 read 600/600, while stars itself stays at
    // 700.
    SetText(starTxt.Get(), std::to_string(std::min(stars, request)) + "/" + std::to_string(request));
  }
  // Over the request the bar is drawn full.
  if (engine::Image* bar = starProgress.Get()) bar->fillAmount = std::clamp(fill, 0.0f, 1.0f);
  // A team is required even when the request counts as met, since the reward is split among its
  // members.
  isFull = team && (request <= 0 || stars >= request);
  if (isOpen) {
    if (engine::Button* b = claimBtn.Get()) SetShown(b->gameObject(), false);
    SetText(timeTxt.Get(), Tr("complete"));
  } else {
    if (engine::Button* b = claimBtn.Get()) SetShown(b->gameObject(), isFull);
    RefreshTime();
  }
  ReturnRows(container.Get());
  int self = -1;
  if (team) {
    // With true, the player's row shows the same star count that GetTeamStar added to the total
    // above.
    auto list = TeamStandings(*team, true);
    for (int i = 0; i < int(list.size()); ++i) {
      if (list[size_t(i)].tag == UserTag::Player) self = i;
      engine::GameObject* go = TakeRow(kRowPath, container.Get());
      if (auto* d = go ? go->GetComponent<TeamChestDetail>() : nullptr) d->Init(list[size_t(i)], i);
    }
  }
  StackRows(container.Get(), 110, 8, self);
  engine::log::Info("SOCIAL: team chest shown, {} of {} stars{}", stars, request,
                    isOpen ? ", claimed" : isFull ? ", full" : "");
}

void TeamChestView::RefreshTime() {
  // The words with the countdown: the same label reads "Complete" once the chest is taken.
  SetText(timeTxt.Get(), Tr("ends_in") + " " + Global::GetFormatTime(sensonTime ? sensonTime->GetTimeToClaim() : 0));
}

void TeamChestView::Claim() {
  // isFull is the result from Init, so stars gained while the dialog stays open do not unlock the
  // chest until it is opened again.
  if (isOpen || !isFull || claimed_) return;
  claimed_ = true;
  Team* team = PlayerTeam();
  GlobalConfigData* c = tables::ConfigRow();
  int reward = c ? Reward(c->TeamChestReward(), "the team chest reward") : 0;
  int members = team ? Members(*team) : 0;
  // Split like the tournament reward, but from the amount in the config row: 500 coins among 24
  // members give 20.
  int share = members > 0 ? reward / members : 0;
  engine::log::Info("SOCIAL: team chest: reward {}, {} members, share {}", reward, members, share);
  PayCoins(share, true, "team chest share");
  // Payment comes before this test, so a season change does not cost the player the share; it just
  // leaves the new season's chest unmarked.
  if (SeasonStart() == openedSeason_) Global::SetIsGetTeamChest(true);
  else engine::log::Warn("SOCIAL: a new season began while the team chest dialog was open; its claim is not marked");
  Close();
}

void TeamChestView::Close() {
  dialogs::Click();
  ContextManager::Instance().Pop();
}
