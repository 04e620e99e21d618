/*
 * Builds the leaderboard page: a top ten, and below it the player or their team among six
 * generated neighbours. RankGroupManager checks the network and hands over to RankView, which
 * prepares the team tables and opens a tab; the player and team parts then gather plain data, copy
 * it into row components and stack the rows. Top entries live in the GameData tables, where a
 * placeholder name is replaced and written back so that later visits read the same entry. The
 * player tops look up top teams by name, so the team tables must be filled first.
 */
#include "social/RankViews.h"

#include <algorithm>
#include <set>

#include "data/GameData.h"
#include "data/Profile.h"
#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "home/HomeWindow.h"
#include "home/state/Global.h"
#include "social/FriendsPart.h"
#include "social/TeamPopulation.h"
#include "social/TournamentCommon.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(RankPlayerDetail)
PAIRFALL_COMPONENT(RankTeamDetail)
PAIRFALL_COMPONENT(RankPlayerPart)
PAIRFALL_COMPONENT(RankTeamPart)
PAIRFALL_COMPONENT(RankView)
PAIRFALL_COMPONENT(RankGroupManager)

using namespace tournament;

namespace {
// Caps the world and country lists alike; a country list built from placeholders is also padded up
// to this length.
constexpr int kTopRows = 10;

// Both ends are meant to be part of the range, hence b + 1 as the upper bound: R(0, 4) asks for
// one of five values.
int R(int a, int b) { return engine::Random::Range(a, b + 1); }

// Gives null for an index outside the list as well as for an empty slot, so callers test one
// result for both. The list keeps ownership of the row.
template <class T>
T* At(RecordList<T>& rows, int i) {
  return i >= 0 && i < int(rows.size()) ? rows[size_t(i)].get() : nullptr;
}

// Falls back to one shared default profile when there is no profile row, so callers can read
// without a null check. Treat the result as read-only, because a write to the fallback would stay
// there for the rest of the run.
Profile& Me() {
  static Profile none;
  Profile* p = tables::ProfileRow();
  return p ? *p : none;
}

// Warns once per distinct message.
void WarnOnce(const std::string& what) {
  static std::set<std::string> said;
  if (said.insert(what).second) engine::log::Warn("SOCIAL: {}", what);
}

// Returns the first ranked team with exactly this name, or null. The pointer is borrowed from
// GameData.
RankTeam* RankTeamNamed(const std::string& name) {
  for (auto& t : GameData::Instance().rankTeamList)
    if (t && t->TeamNames() == name) return t.get();
  return nullptr;
}

// The six neighbour numbers around the own number, above then below.
constexpr int kSteps[6] = {-3, -2, -1, 1, 2, 3};
}  // namespace

// ---- rows

void RankPlayerDetail::VisitFields(engine::FieldVisitor& v) {
  v.Field("NoTxt", NoTxt);
  v.Field("teamTxt", teamTxt);
  v.Field("nameTxt", nameTxt);
  v.Field("levelTxt", levelTxt);
  v.Field("nationalIcon", nationalIcon);
  v.Field("NoIcon", NoIcon);
}

void RankPlayerDetail::Init(const RankPlayerData& d) {
  data = d;
  // A row that has a NoIcon shows its place by that icon, so its number text is left untouched.
  if (!NoIcon.Get()) SetText(NoTxt.Get(), std::to_string(d.No));
  SetSprite(nationalIcon.Get(), "Sprite/Country/" + d.nationality, "Sprite/flag_neutral");
  if (engine::Text* t = teamTxt.Get()) {
    SetText(t, d.team);
    SetShown(t->gameObject(), d.team != "0");
  }
  SetText(nameTxt.Get(), d.name);
  SetText(levelTxt.Get(), std::to_string(d.level));
}

void RankTeamDetail::VisitFields(engine::FieldVisitor& v) {
  v.Field("NoTxt", NoTxt);
  v.Field("teamTxt", teamTxt);
  v.Field("levelTxt", levelTxt);
  v.Field("teamIcon", teamIcon);
  v.Field("NoIcon", NoIcon);
}

void RankTeamDetail::Init(const RankTeamData& d) {
  data = d;
  if (!NoIcon.Get()) SetText(NoTxt.Get(), std::to_string(d.No));
  SetSprite(teamIcon.Get(), "Sprite/TeamIcon/" + d.teamIcon, "Sprite/team_neutral");
  SetText(teamTxt.Get(), d.team);
  SetText(levelTxt.Get(), std::to_string(d.level));
}

// ---- parts: shared

void RankPartBase::VisitFields(engine::FieldVisitor& v) {
  v.Field("topDetails", topDetails);
  v.Field("selfDetails", selfDetails);
  v.Field("topLine", topLine);
  v.Field("scrollRect", scrollRect);
  v.Field("worldBtn", worldBtn);
  v.Field("countryBtn", countryBtn);
  v.Field("worldOn", worldOn);
  v.Field("countryOn", countryOn);
}

// Runs on every Init, and so again after each switch between world and country. The old listeners
// are removed first, or one press would reload the list several times. The handle lets a press do
// nothing once the part is gone.
void RankPartBase::Wire() {
  engine::Handle<RankPartBase> self(this);
  auto wire = [&](engine::Button* b, bool world) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self, world] {
      dialogs::Click();
      if (RankPartBase* p = self.Get()) p->ChangeType(world);
    });
  };
  wire(worldBtn.Get(), true);
  wire(countryBtn.Get(), false);
}

// Switching reloads everything: Init gathers the data again, refills the rows and lays them out,
// so the own number is drawn anew as well.
void RankPartBase::ChangeType(bool isWorld) {
  engine::log::Info("{}", isWorld ? "world" : "country");
  Init(isWorld ? RankType::World : RankType::Country);
}

// Stacks the shown rows (top ten, the separator, the self rows) in the scroll content and
// sizes it to them, scrolled to the top.
void RankPartBase::Layout(int selfShown) {
  SetShown(worldOn.Get(), type == RankType::World);
  SetShown(countryOn.Get(), type == RankType::Country);
  engine::ScrollRect* sr = scrollRect.Get();
  engine::RectTransform* content = sr ? sr->content.Get() : nullptr;
  if (!content) return;
  constexpr float kRow = 118, kGap = 8, kLine = 40;
  float y = kGap;
  auto place = [&](engine::GameObject* g, float h) {
    // Hidden rows take no space, so visibility has to be settled before Layout runs.
    if (!g || !g->activeSelf()) return;
    if (auto* rt = g->GetComponent<engine::RectTransform>()) {
      rt->anchorMin = {0, 1};
      rt->anchorMax = {1, 1};
      // The anchors stretch the row across the top edge of the content. With the pivot at the top
      // centre, a width delta of -24 leaves 12 units free on each side, and y counts downward as a
      // negative offset.
      rt->pivot = {0.5f, 1};
      rt->sizeDelta = {-24, h};
      rt->SetAnchoredPosition({0, -y});
    }
    // A row advances y by 118 + 8 = 126 and the separator by 40 + 8 = 48. Ten top rows, the line
    // and seven self rows end at 8 + 1260 + 48 + 882 = 2198, which becomes the content height.
    y += h + kGap;
  };
  for (auto& r : topDetails) place(r.Get(), kRow);
  place(topLine.Get(), kLine);
  for (int k = 0; k < int(selfDetails.size()) && k < selfShown; ++k) place(selfDetails[size_t(k)].Get(), kRow);
  content->SetSizeDelta({content->sizeDelta.x, y});
  sr->StopMovement();
  // The scroll position is a fraction of the scrollable height, so the new content size has to be
  // applied before 1, the top, is set.
  engine::UpdateUiLayout();
  sr->SetVerticalNormalizedPosition(1);
}

// Pairs row k with entry k. Rows without an entry are hidden, and entries beyond the last row are
// dropped. Detail must offer an Init that takes Data.
template <class Detail, class Data>
static void FillRows(std::vector<engine::ObjectRef>& rows, const std::vector<Data>& datas) {
  for (size_t k = 0; k < rows.size(); ++k) {
    engine::GameObject* g = rows[k].Get();
    if (!g) continue;
    // Only rows that have data: a short list shows the rows that exist.
    SetShown(g, k < datas.size());
    if (k < datas.size())
      if (auto* d = g->GetComponent<Detail>()) d->Init(datas[k]);
  }
}

// ---- players

void RankPlayerPart::Init(RankType t) {
  Wire();
  // Layout reads type to light the world or country button, so it is set before anything is laid
  // out.
  type = t;
  if (t == RankType::World) {
    topDatas = GetWorldTops();
    selfParts = GetSelfWorldParts();
  } else {
    topDatas = GetCountryTops();
    selfParts = GetSelfCountryParts();
  }
  FillRows<RankPlayerDetail>(topDetails, topDatas);
  // A player whose name is still a placeholder has no place of their own to show, so the self rows
  // and the separator are hidden and Layout gets 0.
  bool self = !IsMarker(Me().PlayerName());
  if (self) {
    FillRows<RankPlayerDetail>(selfDetails, selfParts);
  } else {
    for (auto& r : selfDetails) SetShown(r.Get(), false);
    SetShown(topLine.Get(), false);
  }
  Layout(self ? int(selfParts.size()) : 0);
}

// Rows that already have a real name are read as stored. A placeholder is filled from the first
// member of the top team at the same place, or generated if that fails, and then stored.
std::vector<RankPlayerData> RankPlayerPart::GetWorldTops() {
  auto& g = GameData::Instance();
  std::vector<RankTeam*> tops;
  for (auto& row : g.teamRankTopList) {
    RankTeam* t = row ? RankTeamNamed(row->TeamName()) : nullptr;
    if (row && !t) WarnOnce("top team \"" + row->TeamName() + "\" is not a ranked team; its first player is generated");
    // Null is pushed too, so that tops[i] still belongs to place i + 1.
    tops.push_back(t);
  }
  std::vector<RankPlayerData> out;
  RankTeamMember* first = At(g.rankTeamMemberList, 0);
  for (int i = 0; i < int(g.playerTopList.size()) && i < kTopRows; ++i) {
    PlayerTop* row = At(g.playerTopList, i);
    if (!row) continue;
    if (!IsMarker(row->PlayerName())) {
      out.push_back(GetRankWorldPlayerData(i));
      continue;
    }
    RankTeam* team = i < int(tops.size()) ? tops[size_t(i)] : nullptr;
    RankPlayerData d;
    // Row 0 of the member table holds the first member of every team, with the team's id as index
    // into its name and level arrays. The id is checked against both arrays, as their lengths may
    // differ.
    if (team && first && team->id >= 0 && team->id < int(first->MemberName().size()) &&
        team->id < int(first->MemberLevels().size()) && !IsMarker(first->MemberName()[size_t(team->id)])) {
      // The first member of the i-th top team is the i-th top player.
      d.No = i + 1;
      d.nationality = team->Nationality();
      d.team = team->TeamNames();
      d.name = first->MemberName()[size_t(team->id)];
      d.level = first->MemberLevels()[size_t(team->id)];
    } else {
      d = SocialInfoSpawnUtils::GenerateWorldRankInfo(i + 1, row->PlayerLevel(), true);
    }
    // Storing the entry replaces the placeholder name, so the next visit takes the branch above
    // and the player stays the same.
    SetRankWorldPlayerData(d);
    out.push_back(d);
  }
  return out;
}

std::vector<RankPlayerData> RankPlayerPart::GetCountryTops() {
  auto& g = GameData::Instance();
  const std::string nation = Me().Nationality();
  PlayerTopCountry* head = At(g.playerTopCountryList, 0);
  std::vector<RankPlayerData> out;
  // The first row decides for the whole list: while its name is a placeholder, all ten places are
  // built and stored together. An empty table skips this and gives an empty list.
  if (head && IsMarker(head->PlayerName())) {
    for (auto& d : GetWorldTops())
      if (d.nationality == nation && int(out.size()) < kTopRows) {
        d.No = int(out.size()) + 1;
        out.push_back(d);
      }
    // Fills the places the world list could not. If world places 2 and 7 share the player's
    // nationality, they become 1 and 2 here, and places 3 to 10 are generated.
    for (int no = int(out.size()) + 1; no <= kTopRows; ++no)
      out.push_back(SocialInfoSpawnUtils::GenerateCountryRankTopInfo(no - 1, nation));
    for (auto& d : out) SetRankCountryPlayerData(d);
    return out;
  }
  for (int i = 0; i < int(g.playerTopCountryList.size()) && i < kTopRows; ++i) out.push_back(GetRankCountryPlayerData(i));
  return out;
}

RankPlayerData RankPlayerPart::GetSelfData() {
  Profile& p = Me();
  RankPlayerData d;
  d.No = GetNo(p.StageCount());
  d.nationality = p.Nationality();
  d.team = p.TeamName();
  d.name = p.PlayerName();
  d.level = p.StageCount() + 1;
  return d;
}

// Each stage lowers the number by 8000, with a random part on top: level 100 gives 3041000 to
// 3049999. From level 481 the sum can drop below zero, so it is raised to kLowestOwnNo. The sum is
// 64-bit and clamped before the cast to int.
int RankPlayerPart::GetNo(int level) {
  long long no = R(1000, 9999) - 8000LL * level + 3840000;
  return int(std::clamp<long long>(no, kLowestOwnNo, 2'000'000'000));
}

std::vector<RankPlayerData> RankPlayerPart::GetSelfWorldParts() {
  RankPlayerData self = GetSelfData();
  std::vector<RankPlayerData> out;
  for (int k = 0; k < 6; ++k) {
    // The own entry goes in after the three better places, so it is the middle one of seven: for
    // number 5000 the list runs from 4997 to 5003.
    if (k == 3) out.push_back(self);
    out.push_back(SocialInfoSpawnUtils::GenerateWorldRankInfo(self.No + kSteps[k], self.level, false));
  }
  SocialInfoSpawnUtils::ResetRepeat();
  return out;
}

std::vector<RankPlayerData> RankPlayerPart::GetSelfCountryParts() {
  RankPlayerData self = GetSelfData();
  std::vector<RankPlayerData> out;
  for (int k = 0; k < 6; ++k) {
    if (k == 3) out.push_back(self);
    out.push_back(SocialInfoSpawnUtils::GenerateCountryRankInfo(self.No + kSteps[k], self.level, self.nationality));
  }
  return out;
}

void RankPlayerPart::SetRankWorldPlayerData(const RankPlayerData& d) {
  // Places count from 1 and table rows from 0. A place outside the table is ignored, as At then
  // returns null.
  PlayerTop* row = At(GameData::Instance().playerTopList, d.No - 1);
  if (!row) return;
  row->SetNationality(d.nationality);
  row->SetTeamName(d.team);
  // The level too: otherwise the next visit reads the table's placeholder level.
  row->SetPlayerLevel(d.level);
  row->SetPlayerName(d.name);
}

RankPlayerData RankPlayerPart::GetRankWorldPlayerData(int id) {
  RankPlayerData d;
  d.No = id + 1;
  if (PlayerTop* row = At(GameData::Instance().playerTopList, id)) {
    d.nationality = row->Nationality();
    d.team = row->TeamName();
    d.name = row->PlayerName();
    d.level = row->PlayerLevel();
  }
  return d;
}

void RankPlayerPart::SetRankCountryPlayerData(const RankPlayerData& d) {
  PlayerTopCountry* row = At(GameData::Instance().playerTopCountryList, d.No - 1);
  if (!row) return;
  row->SetNationality(d.nationality);
  row->SetTeamName(d.team);
  row->SetPlayerLevel(d.level);
  row->SetPlayerName(d.name);
}

RankPlayerData RankPlayerPart::GetRankCountryPlayerData(int id) {
  RankPlayerData d;
  d.No = id + 1;
  if (PlayerTopCountry* row = At(GameData::Instance().playerTopCountryList, id)) {
    d.nationality = row->Nationality();
    d.team = row->TeamName();
    d.name = row->PlayerName();
    d.level = row->PlayerLevel();
  }
  return d;
}

// ---- teams

void RankTeamPart::Init(RankType t) {
  Wire();
  type = t;
  topDatas = t == RankType::World ? GetWorldTops() : GetCountryTops();
  // An earlier Init may have hidden the separator, so it is shown again before the self rows are
  // decided.
  SetShown(topLine.Get(), true);
  FillRows<RankTeamDetail>(topDetails, topDatas);
  // Team self rows need three things: a real player name, a joined team and a table row for that
  // team. Being joined without such a row is logged and treated like having no team.
  bool self = !IsMarker(Me().PlayerName()) && Global::IsJoinTeam() && tables::FindTeam(Me().TeamName());
  if (self) {
    selfParts = t == RankType::World ? GetSelfWorldParts() : GetSelfCountryParts();
    FillRows<RankTeamDetail>(selfDetails, selfParts);
  } else {
    if (Global::IsJoinTeam() && !tables::FindTeam(Me().TeamName()))
      WarnOnce("no team row named \"" + Me().TeamName() + "\"; no team self rows");
    selfParts.clear();
    for (auto& r : selfDetails) SetShown(r.Get(), false);
    SetShown(topLine.Get(), false);
  }
  Layout(self ? int(selfParts.size()) : 0);
}

// Fills top place id from the ranked team at offset + id, so place index 2 with offset 3 takes row
// 5. The level comes from the top row, not from the ranked team. A missing or placeholder team is
// replaced by a generated one, and either result is stored.
RankTeamData RankTeamPart::GenerateWorldRankTopInfo(int id, int offset) {
  auto& g = GameData::Instance();
  TeamRankTop* top = At(g.teamRankTopList, id);
  RankTeam* team = At(g.rankTeamList, offset + id);
  RankTeamData d;
  int level = top ? top->TeamLevel() : 0;
  if (team && !IsMarker(team->TeamNames())) {
    d.No = id + 1;
    d.team = team->TeamNames();
    d.teamIcon = team->Icon();
    d.nationality = team->Nationality();
    d.level = level;
  } else {
    WarnOnce("ranked team " + std::to_string(offset + id) + " is missing or not generated; a top team is generated");
    d = SocialInfoSpawnUtils::GenerateRankTeamInfo(id + 1, level);
    d.nationality = std::to_string(R(1, 50));
  }
  SetRankWorldTeamData(d);
  return d;
}

std::vector<RankTeamData> RankTeamPart::GetWorldTops() {
  auto& g = GameData::Instance();
  // Drawn once for the whole list: with one shared offset, each place takes a different row of the
  // ranked teams.
  int offset = R(0, 4);
  std::vector<RankTeamData> out;
  for (int i = 0; i < int(g.teamRankTopList.size()) && i < kTopRows; ++i) {
    TeamRankTop* row = At(g.teamRankTopList, i);
    if (!row) continue;
    out.push_back(IsMarker(row->TeamName()) ? GenerateWorldRankTopInfo(i, offset) : GetRankWorldTeamData(i));
  }
  return out;
}

std::vector<RankTeamData> RankTeamPart::GetCountryTops() {
  auto& g = GameData::Instance();
  const std::string nation = Me().Nationality();
  TeamRankTopCountry* head = At(g.teamRankTopCountryList, 0);
  std::vector<RankTeamData> out;
  // As with the players, the first row stands for the whole list. Calling GetWorldTops here also
  // fills any placeholders in the world table, which RankView relies on before it opens the player
  // tab.
  if (head && IsMarker(head->TeamName())) {
    for (auto& d : GetWorldTops())
      if (d.nationality == nation && int(out.size()) < kTopRows) {
        d.No = int(out.size()) + 1;
        out.push_back(d);
      }
    for (int no = int(out.size()) + 1; no <= kTopRows; ++no)
      out.push_back(SocialInfoSpawnUtils::GenerateCountryRankTeamInfo(no));
    for (auto& d : out) SetRankCountryTeamData(d);
    return out;
  }
  for (int i = 0; i < int(g.teamRankTopCountryList.size()) && i < kTopRows; ++i) out.push_back(GetRankCountryTeamData(i));
  return out;
}

RankTeamData RankTeamPart::GetSelfTeamData() {
  RankTeamData d;
  Team* team = tables::FindTeam(Me().TeamName());
  int level = team ? SocialInfoSpawnUtils::GetTeamLevel(team->TeamNames()) : 0;
  // The number is worked out from the level before 1 is added for display.
  d.No = GetNo(level);
  if (team) {
    d.teamIcon = team->Icon();
    d.team = team->TeamNames();
    d.nationality = team->Nationality();
  }
  d.level = level + 1;
  return d;
}

// Higher levels give smaller numbers. For level 3 the product is -5.25, cut to -5, so the result
// lies between 15245 and 24244.
int RankTeamPart::GetNo(int level) {
  // The product in single precision, truncated toward zero.
  long long no = R(1000, 9999) + static_cast<long long>(static_cast<float>(level) * -1.75f) + 14250;
  return int(std::clamp<long long>(no, kLowestOwnNo, 2'000'000'000));
}

std::vector<RankTeamData> RankTeamPart::GetSelfWorldParts() {
  RankTeamData self = GetSelfTeamData();
  auto& offsets = GameData::Instance().teamRankList;
  std::vector<RankTeamData> out;
  for (int k = 0; k < 6; ++k) {
    if (k == 3) out.push_back(self);
    TeamRank* row = At(offsets, k);
    if (!row) WarnOnce("TeamRank has no row " + std::to_string(k) + "; that neighbour keeps the team's level");
    // A neighbour's level is the own level plus the TeamLevel of TeamRank row k, which therefore
    // acts as a difference and not as a level in its own right.
    out.push_back(SocialInfoSpawnUtils::GenerateRankTeamInfo(self.No + kSteps[k], self.level + (row ? row->TeamLevel() : 0)));
  }
  return out;
}

// The country list uses the same neighbours, but this is a fresh call, so its random own number
// can differ from the one on the world list.
std::vector<RankTeamData> RankTeamPart::GetSelfCountryParts() { return GetSelfWorldParts(); }

// The level is not written, so GetRankWorldTeamData goes on reading the one the row already holds.
void RankTeamPart::SetRankWorldTeamData(const RankTeamData& d) {
  TeamRankTop* row = At(GameData::Instance().teamRankTopList, d.No - 1);
  if (!row) return;
  row->SetIcon(d.teamIcon);
  row->SetNationality(d.nationality);
  row->SetTeamName(d.team);
}

RankTeamData RankTeamPart::GetRankWorldTeamData(int id) {
  RankTeamData d;
  d.No = id + 1;
  if (TeamRankTop* row = At(GameData::Instance().teamRankTopList, id)) {
    d.teamIcon = row->Icon();
    d.team = row->TeamName();
    d.level = row->TeamLevel();
    d.nationality = row->Nationality();
  }
  return d;
}

void RankTeamPart::SetRankCountryTeamData(const RankTeamData& d) {
  TeamRankTopCountry* row = At(GameData::Instance().teamRankTopCountryList, d.No - 1);
  if (!row) return;
  row->SetIcon(d.teamIcon);
  row->SetTeamLevel(d.level);
  row->SetTeamName(d.team);
}

RankTeamData RankTeamPart::GetRankCountryTeamData(int id) {
  RankTeamData d;
  d.No = id + 1;
  if (TeamRankTopCountry* row = At(GameData::Instance().teamRankTopCountryList, id)) {
    d.teamIcon = row->Icon();
    d.team = row->TeamName();
    d.level = row->TeamLevel();
  }
  // SetRankCountryTeamData stores no nationality, so it is taken from the player's profile, whose
  // country this list is for.
  d.nationality = Me().Nationality();
  return d;
}

// ---- view and page

void RankView::VisitFields(engine::FieldVisitor& v) {
  v.Field("playerPart", playerPart);
  v.Field("teamPart", teamPart);
  v.Field("friendsPart", friendsPart);
  v.Field("playersBtn", playersBtn);
  v.Field("teamsBtn", teamsBtn);
  v.Field("friendsBtn", friendsBtn);
  v.Field("playersOn", playersOn);
  v.Field("teamsOn", teamsOn);
  v.Field("friendsOn", friendsOn);
}

void RankView::GenerateRankTeamData() {
  engine::Storage::Batch batch;  // the first visit writes many rows at once
  TeamPopulation::GenerateRankTeamData();
  // Called for what it stores, not for its result: on the first visit it fills the country table
  // and, through it, the world table.
  RankTeamPart::GetCountryTops();
}

void RankView::Init() {
  engine::Handle<RankView> self(this);
  auto wire = [&](engine::Button* b, RankState s) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self, s] {
      if (RankView* v = self.Get()) v->ChangeState(int(s));
    });
  };
  wire(playersBtn.Get(), RankState::Players);
  wire(teamsBtn.Get(), RankState::Teams);
  wire(friendsBtn.Get(), RankState::Friends);
  // Has to come before ChangeState, because the player tab opened there finds its top players
  // through the stored names of the top teams.
  GenerateRankTeamData();
  engine::log::Info("SOCIAL: leaderboards shown");
  ChangeState(int(RankState::Players));
}

void RankView::ChangeState(int state) {
  dialogs::Click();
  // The tab arrives as a plain int, so it is checked before the cast; an unknown value leaves the
  // current tab in place.
  if (state < 0 || state > 2) {
    engine::log::Warn("SOCIAL: no leaderboard tab {}", state);
    return;
  }
  currState = RankState(state);
  RankPlayerPart* pp = playerPart.Get();
  RankTeamPart* tp = teamPart.Get();
  if (pp) SetShown(pp->gameObject(), currState == RankState::Players);
  if (tp) SetShown(tp->gameObject(), currState == RankState::Teams);
  SetShown(friendsPart.Get(), currState == RankState::Friends);
  SetShown(playersOn.Get(), currState == RankState::Players);
  SetShown(teamsOn.Get(), currState == RankState::Teams);
  SetShown(friendsOn.Get(), currState == RankState::Friends);
  // A tab is rebuilt each time it is chosen, and the player and team tabs start on the world list
  // again.
  switch (currState) {
    case RankState::Players:
      if (pp) pp->Init(RankType::World);
      break;
    case RankState::Teams:
      if (tp) tp->Init(RankType::World);
      break;
    case RankState::Friends:
      if (engine::GameObject* g = friendsPart.Get())
        if (auto* f = g->GetComponent<FriendsPart>()) f->Init();
      break;
  }
}

void RankGroupManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("errorView", errorView);
  v.Field("rankView", rankView);
  v.Field("errorTxt", errorTxt);
  v.Field("nickBtn", nickBtn);
}

namespace {
// One panel serves both cases. Offline it shows only the network message, as a nickname would not
// help there; otherwise it asks for a nickname and offers the button. The leaderboards are hidden
// in both.
void ShowPanel(RankGroupManager& m, bool offline) {
  SetShown(m.errorView.Get(), true);
  SetText(m.errorTxt.Get(), Tr(offline ? "no_network" : "rank_need_nick"));
  if (engine::Button* b = m.nickBtn.Get()) {
    SetShown(b->gameObject(), !offline);
    dialogs::Wire(b, &m, &RankGroupManager::InputNickName);
  }
  if (RankView* rv = m.rankView.Get()) SetShown(rv->gameObject(), false);
}
}  // namespace

// Can be run again at any time, as InputNickName does: the network is checked afresh, and either
// the panel or the leaderboards end up visible.
void RankGroupManager::Init() {
  RankView* rv = rankView.Get();
  if (!Global::IsNetConnect()) {
    ShowPanel(*this, true);
    return;
  }
  SetShown(errorView.Get(), false);
  if (!rv) return;
  SetShown(rv->gameObject(), true);
  rv->Init();
  // The page is built at once: the home screen's wait icon goes again.
  if (HomeWindow* w = HomeWindow::Instance()) w->Waiting(false);
}

void RankGroupManager::InputNickName() {
  ShowPanel(*this, false);
  engine::Handle<RankGroupManager> self(this);
  // The dialog's callback runs Init again, which swaps the panel for the leaderboards if there is
  // a network. The page may be gone by then, so the callback holds a handle and not a plain
  // pointer.
  ContextManager::Instance().Push(std::make_shared<NickViewContext>([self] {
    if (RankGroupManager* m = self.Get()) m->Init();
  }));
}

