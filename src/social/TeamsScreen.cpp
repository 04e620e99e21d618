/*
 * Drives the home window's team page: a gate shows an offline notice, a tip or the team view, and
 * the team view shows either join and create tabs or chat and my-team tabs. That choice comes from
 * the profile's team name and the team rows, so joining, creating and leaving write those first
 * and then call Rebuild, which repeats the Init chain from the top. The Init methods can therefore
 * run many times: they wire buttons again and return pooled rows before taking new ones. Callbacks
 * hold engine handles because the component may be gone when they run.
 */
#include "social/TeamsScreen.h"

#include <algorithm>
#include <set>

#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "frame/ResourceManager.h"
#include "home/state/Global.h"
#include "services/LTLocalization.h"
#include "services/Utility.h"
#include "social/ChatParts.h"
#include "social/SocialRows.h"
#include "social/SocialSprites.h"
#include "social/TeamPartManager.h"
#include "social/TeamPopulation.h"
#include "engine/storage/Storage.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(TeamTipView)
PAIRFALL_COMPONENT(TeamInfoDetail)
PAIRFALL_COMPONENT(TeamJoinPart)
PAIRFALL_COMPONENT(TeamsCreatePart)
PAIRFALL_COMPONENT(NotTeamParts)
PAIRFALL_COMPONENT(TeamMemberInfoDetail)
PAIRFALL_COMPONENT(MyTeamPart)
PAIRFALL_COMPONENT(HasTeamParts)
PAIRFALL_COMPONENT(TeamsView)
PAIRFALL_COMPONENT(TeamGroupManager)
PAIRFALL_COMPONENT(TeamIconBtn)
PAIRFALL_COMPONENT(TeamIconView)
PAIRFALL_COMPONENT(TeamInfoView)

using dialogs::Click;
using dialogs::SetShown;
using dialogs::SetText;
using dialogs::Wire;

namespace {

constexpr int kTeamSize = 50;
// Index of the player's own record in the member list, the last of the 50 slots counted from 0.
// Check that the list has at least 50 entries and that the slot is not null before using it.
constexpr int kPlayerRow = 49;

std::string Tr(const char* key) { return VERodo::LTLocalization::GetText(key); }

// Maps a null component to a null object, so an unset reference can be handed on without a check
// at each call.
engine::GameObject* Obj(engine::Component* c) { return c ? c->gameObject() : nullptr; }

// A member count read from a record: kept to 0..50 (logged) so lists and lookups stay inside.
int MemberCount(const Team& t) {
  int m = t.Member();
  // Only the returned number is limited, the record keeps its value: 53 reads as 50 and -2 as 0,
  // with a warning on each read.
  if (m < 0 || m > kTeamSize) {
    engine::log::Warn("SOCIAL: team \"{}\" holds member {}; read as {}", t.TeamNames(), m, std::clamp(m, 0, kTeamSize));
    return std::clamp(m, 0, kTeamSize);
  }
  return m;
}

void SetSprite(engine::Image* img, const std::string& path) {
  if (img) img->sprite = path;
}

// The tab look: the open tab bright, the other one plain.
void TabLook(engine::Button* open, engine::Button* other) {
  // Both buttons are set on every switch, so the result does not depend on which tab was open
  // before.
  if (open)
    if (auto* img = open->gameObject()->GetComponent<engine::Image>()) img->sprite = "Sprite/button_yellow";
  if (other)
    if (auto* img = other->gameObject()->GetComponent<engine::Image>()) img->sprite = "Sprite/button_blue";
}

// The team tournament state a new member starts in.
void EnterTeamState() {
  // Join and create both call this after their writes. The season flag decides whether the new
  // member starts with the chest or in the running tournament.
  Global::teamState = Global::IsSeasonEnd() ? TeamTournamentState::TeamChesting : TeamTournamentState::TeamTournamenting;
}

// The profile names a team that no row holds (a refresh renamed it): logged once per name.
bool TeamMissing(const std::string& name) {
  // The set only limits the logging. The answer is looked up anew on every call, so a team whose
  // row turns up later is found again.
  static std::set<std::string> told;
  if (tables::FindTeam(name)) return false;
  if (told.insert(name).second)
    engine::log::Warn("SOCIAL: the profile's team \"{}\" is in no team row; the page shows no team", name);
  return true;
}

// Codepoints of a UTF-8 text (bytes that start a codepoint).
int Codepoints(const std::string& s) {
  int n = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted. The two bytes C3 A9 make one:
  // C3 & C0 is C0 and counts, A9 & C0 is 80 and does not.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

bool HasControl(const std::string& s) {
  // The bytes must be read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be
  // negative and pass for control codes. Tabs and line breaks count as control codes here.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  // For blank or empty text the first search finds nothing, and the early result keeps b, which is
  // then also npos, out of the arithmetic. For " ab " a is 1 and b is 2, which gives two
  // characters.
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

namespace social {

// Lays the active children out from top to bottom and fits the container's height to them.
// Inactive children are skipped without leaving a hole, because n counts placed rows and not child
// indexes.
void StackRows(engine::GameObject* container, float rowHeight, float gap) {
  if (!container) return;
  int n = 0;
  for (int i = 0; i < container->ChildCount(); ++i) {
    engine::GameObject* row = container->GetChild(i);
    if (!row->activeSelf()) continue;
    if (auto* rt = row->GetComponent<engine::RectTransform>()) {
      // A row back from the pool was moved by its reparenting: let the rect take that over
      // first, or it would keep the pool's position instead of ours.
      rt->Apply();
      rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
      rt->pivot = {0.5f, 0.5f};
      // With the anchor at the top centre and the pivot in the row's middle, y is the row's centre
      // below the top edge. For height 190 and gap 16 the first rows land at -95 and -301.
      rt->SetAnchoredPosition({0.0f, -(rowHeight + gap) * float(n) - rowHeight * 0.5f});
    }
    ++n;
  }
  // The width is kept and the height includes a gap after the last row: three rows of 190 + 16
  // make 618. Without rows the height becomes 0.
  if (auto* rt = container->GetComponent<engine::RectTransform>())
    rt->SetSizeDelta({rt->sizeDelta.x, std::max(0.0f, (rowHeight + gap) * float(n))});
}

// Returns null without a manager, a container or a pooled object, and callers end their fill loop
// on it. The scale is set after reparenting so that a reused row does not keep an earlier one.
engine::GameObject* TakeRow(const std::string& path, engine::GameObject* container) {
  auto* rm = VERodo::ResourceManager::Instance();
  engine::GameObject* g = rm && container ? rm->GetObjectFromPool(path) : nullptr;
  if (!g) return nullptr;
  g->SetParent(container, false);
  g->transform().localScale = {1.0f, 1.0f, 1.0f};
  return g;
}

void SetInteractable(engine::Button* b, bool on) {
  if (!b) return;
  b->interactable = on;
  // The tint is written in both directions, so a button that was greyed out turns white again when
  // it is enabled.
  if (auto* img = b->gameObject()->GetComponent<engine::Image>())
    img->color = on ? glm::vec4(1.0f) : glm::vec4(0.55f, 0.55f, 0.58f, 1.0f);
}

void ReturnRows(engine::GameObject* container) {
  if (!container) return;
  auto* rm = VERodo::ResourceManager::Instance();
  // The children are collected first because returning a row reparents it, which would shift the
  // container's indexes in the middle of the loop.
  std::vector<engine::GameObject*> rows;
  for (int i = 0; i < container->ChildCount(); ++i) rows.push_back(container->GetChild(i));
  for (engine::GameObject* g : rows) {
    if (rm) rm->ReturnTransformToPool(g);
  }
}

// True means that the name dialog was pushed and the caller should stop; the continuation goes to
// that dialog. False means that a name exists, and then the continuation is not called. A missing
// profile, an empty name and the placeholder "0" all count as having no name.
bool AskNameFirst(std::function<void()> then) {
  Profile* p = tables::ProfileRow();
  if (p && p->PlayerName() != "0" && !p->PlayerName().empty()) return false;
  engine::log::Info("SOCIAL: no player name yet; asking for one first");
  ContextManager::Instance().Push(std::make_shared<NickViewContext>(std::move(then)));
  return true;
}

}  // namespace social

// ---- page gate

void TeamGroupManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("teamTipView", teamTipView);
  v.Field("teamsView", teamsView);
  v.Field("errorView", errorView);
  v.Field("nickBtn", nickBtn);
}

// Looked up through the home window on each call instead of being cached, so callers get null when
// there is no window or page and must check for it.
TeamGroupManager* TeamGroupManager::Current() {
  HomeWindow* w = HomeWindow::Instance();
  engine::GameObject* g = w ? w->teamMgr.Get() : nullptr;
  return g ? g->GetComponent<TeamGroupManager>() : nullptr;
}

void TeamGroupManager::Rebuild() {
  if (TeamGroupManager* m = Current()) m->Init();
}

// Picks exactly one of three pages. The network check comes first, so the profile and the teams
// are only looked at while online.
void TeamGroupManager::Init() {
  Wire(nickBtn.Get(), this, &TeamGroupManager::InputNickName);
  engine::GameObject* tip = Obj(teamTipView.Get());
  engine::GameObject* teams = Obj(teamsView.Get());
  if (!Global::IsNetConnect()) {
    SetShown(errorView.Get(), true);
    SetShown(teams, false);
    SetShown(tip, false);
    engine::log::Info("SOCIAL: team page offline");
  } else {
    SetShown(errorView.Get(), false);
    Profile* p = tables::ProfileRow();
    // Strictly more than 4: a stage count of 5 opens the teams, while 4 or a missing profile shows
    // the tip.
    if (p && p->StageCount() > 4) {
      SetShown(teams, true);
      SetShown(tip, false);
      if (TeamsView* tv = teamsView.Get()) tv->Init();
    } else {
      SetShown(teams, false);
      SetShown(tip, true);
    }
  }
  // Placed after all branches, so the window's waiting state is cleared whichever page was chosen.
  if (HomeWindow* w = HomeWindow::Instance()) w->Waiting(false);
}

// Shows the tip in place of the teams while the name is being asked for. The dialog's callback
// runs Init, which chooses the page afresh.
void TeamGroupManager::InputNickName() {
  Click();
  SetShown(Obj(teamsView.Get()), false);
  SetShown(Obj(teamTipView.Get()), true);
  engine::Handle<TeamGroupManager> self(this);
  ContextManager::Instance().Push(std::make_shared<NickViewContext>([self] {
    if (TeamGroupManager* m = self.Get()) m->Init();
  }));
}

// ---- teams view

void TeamsView::VisitFields(engine::FieldVisitor& v) {
  v.Field("hasTeamParts", hasTeamParts);
  v.Field("notTeamParts", notTeamParts);
}

void TeamsView::GenerateTeamData() { TeamPopulation::GenerateTeamData(); }

void TeamsView::Init() {
  // Runs before the lookup below, so that TeamMissing judges the team rows as this step leaves
  // them.
  GenerateTeamData();
  Profile* p = tables::ProfileRow();
  // The order matters: TeamMissing can log a warning, so it is asked only when the player counts
  // as joined and a profile exists. A team name without a row falls back to the join and create
  // side.
  bool inTeam = Global::IsJoinTeam() && p && !TeamMissing(p->TeamName());
  SetShown(Obj(hasTeamParts.Get()), inTeam);
  SetShown(Obj(notTeamParts.Get()), !inTeam);
  if (inTeam) {
    if (HasTeamParts* h = hasTeamParts.Get()) h->Init();
  } else if (NotTeamParts* n = notTeamParts.Get()) {
    n->Init();
  }
}

// ---- outside a team

void NotTeamParts::VisitFields(engine::FieldVisitor& v) {
  v.Field("joinTeamBtn", joinTeamBtn);
  v.Field("createTeamBtn", createTeamBtn);
  v.Field("teamsCreatePart", teamsCreatePart);
  v.Field("teamJoinPart", teamJoinPart);
}

void NotTeamParts::Init() {
  engine::Handle<NotTeamParts> self(this);
  auto tab = [self](engine::Button* b, void (NotTeamParts::*fn)()) {
    if (!b) return;
    // Init runs again on every rebuild. Without clearing the old listeners, one tap would run the
    // tab method several times.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self, fn] {
      Click();
      if (NotTeamParts* n = self.Get()) (n->*fn)();
    });
  };
  tab(joinTeamBtn.Get(), &NotTeamParts::TurnJoinTeam);
  tab(createTeamBtn.Get(), &NotTeamParts::TurnCreateTeam);
  TurnJoinTeam();
}

// Opening the tab also runs the part's Init, so the list is built from the current team rows on
// every visit.
void NotTeamParts::TurnJoinTeam() {
  SetShown(Obj(teamJoinPart.Get()), true);
  SetShown(Obj(teamsCreatePart.Get()), false);
  TabLook(joinTeamBtn.Get(), createTeamBtn.Get());
  if (TeamJoinPart* j = teamJoinPart.Get()) j->Init();
}

void NotTeamParts::TurnCreateTeam() {
  SetShown(Obj(teamsCreatePart.Get()), true);
  SetShown(Obj(teamJoinPart.Get()), false);
  TabLook(createTeamBtn.Get(), joinTeamBtn.Get());
  // Running Init on each visit also repeats the coin check behind the create button.
  if (TeamsCreatePart* c = teamsCreatePart.Get()) c->Init();
}

// ---- join list

void TeamJoinPart::Init() {
  engine::GameObject* box = container.Get();
  // Done before the early exit, so old rows do not stay on screen when the list cannot be filled.
  social::ReturnRows(box);
  auto* rm = VERodo::ResourceManager::Instance();
  if (!box || !rm) return;
  for (auto& t : GameData::Instance().teamList) {
    // Lists open teams that still have a place: one with 49 members is shown, one with 50 is not.
    if (!t || t->Type() != static_cast<int>(TeamType::Open) || t->Member() >= kTeamSize) continue;
    engine::GameObject* row = social::TakeRow("Prefab/UI/TeamInfo", box);
    // An empty pool ends the filling, but the rows taken so far are still stacked below.
    if (!row) break;
    TeamInfo info;
    info.teamName = t->TeamNames();
    info.teamIcon = t->Icon();
    info.description = t->Info();
    info.type = TeamType::Open;
    info.joinLevel = t->NeededLevel();
    info.memberCount = MemberCount(*t);
    if (auto* d = row->GetComponent<TeamInfoDetail>()) d->Init(info);
  }
  social::StackRows(box, 190, 16);
}

void TeamInfoDetail::VisitFields(engine::FieldVisitor& v) {
  v.Field("teamNameTxt", teamNameTxt);
  v.Field("teamIcon", teamIcon);
  v.Field("teamMemberTxt", teamMemberTxt);
  v.Field("joinBtn", joinBtn);
}

void TeamInfoDetail::Init(const TeamInfo& info) {
  // The row keeps its own copy, because Join runs later on a tap and needs the team's name then.
  data = info;
  SetText(teamNameTxt.Get(), data.teamName);
  SetSprite(teamIcon.Get(), social::TeamIconSprite(data.teamIcon));
  SetText(teamMemberTxt.Get(), std::to_string(data.memberCount) + "/50");
  Wire(joinBtn.Get(), this, &TeamInfoDetail::Join);
}

// A player without a name is sent to the name dialog and nothing is written, so the join has to be
// tapped again afterwards. Otherwise the profile, the team's count and the player's member record
// are updated before the page is rebuilt from them.
void TeamInfoDetail::Join() {
  Click();
  Profile* p = tables::ProfileRow();
  if (!p) return;
  if (p->PlayerName() == "0" || p->PlayerName().empty()) {
    if (TeamGroupManager* m = TeamGroupManager::Current()) m->InputNickName();
    else social::AskNameFirst(nullptr);
    return;
  }
  // The row holds a copy, so the team is looked up again by name. If a refresh has removed or
  // renamed it, the list is rebuilt and the profile stays as it was.
  Team* team = tables::FindTeam(data.teamName);
  if (!team) {
    engine::log::Warn("SOCIAL: team \"{}\" to join is gone; the list is rebuilt", data.teamName);
    TeamGroupManager::Rebuild();
    return;
  }
  p->SetTeamName(data.teamName);
  team->SetMember(team->Member() + 1);
  const auto& members = GameData::Instance().teamMemberList;
  if (members.size() > kPlayerRow && members[kPlayerRow]) UserInfo(true).SetTeamMember(*members[kPlayerRow], team->id);
  team->SetNationality(p->Nationality());
  EnterTeamState();
  engine::log::Info("SOCIAL: joined team \"{}\" (id {}), now {} members; team state {}", team->TeamNames(), team->id,
                    team->Member(), static_cast<int>(Global::teamState));
  TeamGroupManager::Rebuild();
}

// ---- create form

void TeamsCreatePart::VisitFields(engine::FieldVisitor& v) {
  v.Field("teamName", teamName);
  v.Field("teamDesc", teamDesc);
  v.Field("teamIcon", teamIcon);
  v.Field("browseIconBtn", browseIconBtn);
  v.Field("createBtn", createBtn);
  v.Field("typeBtn", typeBtn);
  v.Field("changeBtns", changeBtns);
  v.Field("teamTypeTxt", teamTypeTxt);
  v.Field("teamLevelTxt", teamLevelTxt);
  v.Field("teamInfo", teamInfo);
  v.Field("coinNote", coinNote);
  v.Field("isOpen", isOpen);
  v.Field("teamLevel", teamLevel);
}

void TeamsCreatePart::Init() {
  Wire(browseIconBtn.Get(), this, &TeamsCreatePart::BrowseTeamIcon);
  Wire(createBtn.Get(), this, &TeamsCreatePart::CreateTeam);
  Wire(typeBtn.Get(), this, &TeamsCreatePart::UpdateTeamType);
  GlobalConfigData* c = tables::ConfigRow();
  Profile* p = tables::ProfileRow();
  // The coins must exceed the price: with a price of 100, 100 coins leave the button off and 101
  // turn it on. A missing config or profile also turns it off.
  bool canCreate = c && p && c->createTeamCoin < p->Coin();
  social::SetInteractable(createBtn.Get(), canCreate);
  // Why the button is off, in words.
  if (engine::Text* note = coinNote.Get()) {
    SetShown(note->gameObject(), !canCreate);
    std::string t = Tr("create_needs_coins");
    // Puts the price in place of the three characters "{0}". A translation without that mark is
    // shown unchanged.
    if (size_t at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, std::to_string(c ? c->createTeamCoin : 0));
    note->SetText(t);
  }
  for (auto& ref : changeBtns) {
    engine::GameObject* g = ref.Get();
    if (auto* b = g ? g->GetComponent<engine::Button>() : nullptr) Wire(b, this, &TeamsCreatePart::UpdateToast);
  }
  SetText(teamTypeTxt.Get(), teamTypes[isOpen ? 0 : 1]);
  SetText(teamLevelTxt.Get(), std::to_string(teamLevel));
  // The picked icon lives in a static of the icon dialog, so it outlasts both the dialog and a
  // rebuild of this form.
  IconName = TeamIconView::iconName;
  SetSprite(teamIcon.Get(), social::TeamIconSprite(IconName));
}

void TeamsCreatePart::UpdateToast() {
  Click();
  Utility::MakeToast("need level more than 5000");
}

void TeamsCreatePart::UpdateTeamType() {
  Click();
  isOpen = !isOpen;
  SetText(teamTypeTxt.Get(), teamTypes[isOpen ? 0 : 1]);
}

void TeamsCreatePart::BrowseTeamIcon() {
  Click();
  engine::Handle<TeamsCreatePart> self(this);
  // The form may have been destroyed while the dialog was open, so the handle is resolved before
  // the choice is copied into it.
  ContextManager::Instance().Push(std::make_shared<TeamIconViewContext>([self] {
    if (TeamsCreatePart* c = self.Get()) {
      c->IconName = TeamIconView::iconName;
      SetSprite(c->teamIcon.Get(), social::TeamIconSprite(TeamIconView::iconName));
    }
  }));
}

// Returns an empty string for a usable name, otherwise the text to show; the first failed test
// wins. Length is counted in codepoints, so accented letters do not use up extra room.
std::string TeamsCreatePart::CheckTeamName(const std::string& name) {
  if (name.empty()) return Tr("team_name_empty");
  // Leaving a team stores "0" as the profile's team name, so a real team must not be called that.
  if (name == "0") return Tr("team_name_invalid");
  if (HasControl(name)) return Tr("team_name_invalid");
  if (Codepoints(name) > kMaxNameLength) return Tr("team_name_long");
  const auto& teams = GameData::Instance().teamList;
  // The last row is the one being written: its old name may be taken again.
  for (size_t i = 0; i + 1 < teams.size(); ++i)
    if (teams[i] && teams[i]->TeamNames() == name) return Tr("team_name_taken");
  return {};
}

// An empty description passes. Like the name check, this returns an empty string for success.
std::string TeamsCreatePart::CheckTeamDesc(const std::string& desc) {
  if (HasControl(desc) || Codepoints(desc) > kMaxDescLength) return Tr("team_desc_invalid");
  return {};
}

// Turns the last team row into the new team instead of appending one, so the row's id stays the
// same. All checks come before the first write, so a refused name or description leaves the data
// untouched.
void TeamsCreatePart::CreateTeam() {
  Click();
  Profile* p = tables::ProfileRow();
  GlobalConfigData* c = tables::ConfigRow();
  auto& teams = GameData::Instance().teamList;
  if (!p || !c || teams.empty() || !teams.back()) return;
  if (p->PlayerName() == "0" || p->PlayerName().empty()) {
    if (TeamGroupManager* m = TeamGroupManager::Current()) m->InputNickName();
    else social::AskNameFirst(nullptr);
    return;
  }
  // The exact opposite of the test in Init; change the two together, or the button and the action
  // will disagree.
  if (c->createTeamCoin >= p->Coin()) return;  // the button is off; a stale tap does nothing
  std::string name = Trimmed(teamName.Get() ? teamName.Get()->text : std::string());
  std::string desc = Trimmed(teamDesc.Get() ? teamDesc.Get()->text : std::string());
  // The checks see the trimmed texts, so a name made only of blanks is reported as empty.
  std::string why = CheckTeamName(name);
  if (why.empty()) why = CheckTeamDesc(desc);
  if (!why.empty()) {
    engine::log::Info("SOCIAL: team not created: {}", why);
    Utility::MakeToast(why);
    return;
  }
  Team& team = *teams.back();
  {
    // The block limits the batch to the row and profile writes; it ends before the state change
    // and before Rebuild reads the rows again.
    engine::Storage::Batch batch;
    team.SetTeamNames(name);
    team.SetInfo(desc);
    // Without a pick the team gets "1", the name that the first button in the icon dialog carries.
    team.SetIcon(TeamIconView::iconName.empty() ? "1" : TeamIconView::iconName);
    team.SetType(isOpen ? static_cast<int>(TeamType::Open) : static_cast<int>(TeamType::Close));
    team.SetNeededLevel(teamLevel);
    team.SetNationality(p->Nationality());
    team.SetMember(1);
    p->SetTeamName(name);
    // The founder is the first member, as a join writes it.
    const auto& members = GameData::Instance().teamMemberList;
    if (members.size() > kPlayerRow && members[kPlayerRow]) UserInfo(true).SetTeamMember(*members[kPlayerRow], team.id);
  }
  EnterTeamState();
  engine::log::Info("SOCIAL: created team \"{}\" (id {}, {}, icon {})", name, team.id, isOpen ? "Open" : "Close", team.Icon());
  TeamGroupManager::Rebuild();
}

// ---- icon dialog

void TeamIconBtn::VisitFields(engine::FieldVisitor& v) {
  v.Field("iconName", iconName);
  v.Field("icon", icon);
  v.Field("selectBtn", selectBtn);
}

void TeamIconBtn::Init(int id, std::function<void()> callback) {
  // Icon names start at 1 while the loop index starts at 0, so index 0 becomes "1".
  iconName = std::to_string(id + 1);
  SetSprite(icon.Get(), social::TeamIconSprite(iconName));
  selectCallback = std::move(callback);
  Wire(selectBtn.Get(), this, &TeamIconBtn::SelectIcon);
}

void TeamIconBtn::SelectIcon() {
  Click();
  // Stored before the callback, because the callback closes the dialog and the form then reads
  // this static.
  TeamIconView::iconName = iconName;
  engine::log::Info("SOCIAL: team icon {} picked", iconName);
  // The callback is copied first: it closes the dialog, whose exit returns this button to the
  // pool, and the copy keeps the running function alive even if the member is replaced or
  // destroyed.
  if (auto cb = selectCallback) cb();
}

void TeamIconView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("container", container);
}

void TeamIconView::OnEnter(const ContextPtr& context) {
  BounceInOutView::OnEnter(context);
  Wire(closeBtn.Get(), this, &TeamIconView::Close);
  Init();
}

void TeamIconView::Init() {
  engine::GameObject* box = container.Get();
  auto* rm = VERodo::ResourceManager::Instance();
  if (!box || !rm) return;
  social::ReturnRows(box);
  engine::Handle<TeamIconView> self(this);
  constexpr int kColumns = 5;
  constexpr float kCell = 150;
  for (int i = 0; i < kIconCount; ++i) {
    engine::GameObject* g = social::TakeRow("Prefab/UI/Icon", box);
    if (!g) break;
    if (auto* rt = g->GetComponent<engine::RectTransform>()) {
      rt->Apply();
      rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
      // Subtracting 2 centres the five columns, so x runs from -300 to 300 in steps of 150. Index
      // 7 is column 2 of row 1 and lands at x 0, y -225.
      rt->SetAnchoredPosition({(float(i % kColumns) - 2.0f) * kCell, -kCell * (float(i / kColumns) + 0.5f)});
    }
    if (auto* b = g->GetComponent<TeamIconBtn>()) b->Init(i, [self] {
        if (TeamIconView* v = self.Get()) v->Close();
      });
  }
  // Adding kColumns - 1 rounds the division up, so a partly filled last row gets its full height:
  // 11 icons would need (11 + 4) / 5 = 3 rows, or 450.
  if (auto* rt = box->GetComponent<engine::RectTransform>())
    rt->SetSizeDelta({rt->sizeDelta.x, kCell * float((kIconCount + kColumns - 1) / kColumns)});
}

void TeamIconView::Close() {
  Click();
  ContextManager::Instance().Pop();
}

void TeamIconView::OnExit(const ContextPtr& context) {
  // The pooled buttons must leave the container before DestroySelf, or they would be destroyed
  // along with the dialog.
  social::ReturnRows(container.Get());
  BaseView::OnExit(context);
  DestroySelf();
}

// ---- inside a team

void HasTeamParts::VisitFields(engine::FieldVisitor& v) {
  v.Field("myTeamBtn", myTeamBtn);
  v.Field("chatBtn", chatBtn);
  v.Field("chatPart", chatPart);
  v.Field("myTeamPart", myTeamPart);
}

// Wires both tabs afresh and ends on the chat, so a rebuild brings the player back there even if
// the member tab was open.
void HasTeamParts::Init() {
  engine::Handle<HasTeamParts> self(this);
  auto tab = [self](engine::Button* b, void (HasTeamParts::*fn)()) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self, fn] {
      Click();
      if (HasTeamParts* h = self.Get()) (h->*fn)();
    });
  };
  tab(chatBtn.Get(), &HasTeamParts::TurnChat);
  tab(myTeamBtn.Get(), &HasTeamParts::TurnMyTeam);
  TurnChat();
}

void HasTeamParts::TurnChat() {
  SetShown(Obj(chatPart.Get()), true);
  SetShown(Obj(myTeamPart.Get()), false);
  TabLook(chatBtn.Get(), myTeamBtn.Get());
  if (ChatPart* c = chatPart.Get()) c->Init();
}

void HasTeamParts::TurnMyTeam() {
  SetShown(Obj(myTeamPart.Get()), true);
  SetShown(Obj(chatPart.Get()), false);
  TabLook(myTeamBtn.Get(), chatBtn.Get());
  // The member list is read again on each visit to the tab, so it follows changes made in the
  // meantime.
  if (MyTeamPart* m = myTeamPart.Get()) m->Init();
}

void MyTeamPart::VisitFields(engine::FieldVisitor& v) {
  v.Field("teamNameTxt", teamNameTxt);
  v.Field("teamIcon", teamIcon);
  v.Field("teamMemTxt", teamMemTxt);
  v.Field("teamInfoBtn", teamInfoBtn);
  v.Field("container", container);
}

// LoadTeamInfo has to run first: it sets the data pointer that LoadMemberInfo and ShowTeamInfo
// rely on.
void MyTeamPart::Init() {
  Wire(teamInfoBtn.Get(), this, &MyTeamPart::ShowTeamInfo);
  LoadTeamInfo();
  LoadMemberInfo();
}

void MyTeamPart::LoadTeamInfo() {
  Profile* p = tables::ProfileRow();
  // Points at the team row itself, not at a copy, and becomes null when there is no profile or no
  // matching team.
  data = p ? tables::FindTeam(p->TeamName()) : nullptr;
  if (!data) return;
  SetText(teamNameTxt.Get(), data->TeamNames());
  SetSprite(teamIcon.Get(), social::TeamIconSprite(data->Icon()));
  SetText(teamMemTxt.Get(), std::to_string(MemberCount(*data)) + "/50");
}

void MyTeamPart::LoadMemberInfo() {
  engine::GameObject* box = container.Get();
  // Old rows go back even when there is no team to show, so the list ends up empty rather than out
  // of date.
  social::ReturnRows(box);
  auto* rm = VERodo::ResourceManager::Instance();
  if (!data || !box || !rm) return;
  auto rows = TeamPartManager::GetLevelMembers(data->TeamNames(), MemberCount(*data));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    engine::GameObject* g = social::TakeRow("Prefab/UI/TeamMemberInfo", box);
    if (!g) break;
    // The order of the returned list decides the places: index i is passed on and shown as i + 1.
    if (auto* d = g->GetComponent<TeamMemberInfoDetail>()) d->Init(UserInfo(*rows[static_cast<size_t>(i)], data->id), i);
  }
  social::StackRows(box, 120, 10);
}

void MyTeamPart::ShowTeamInfo() {
  Click();
  if (data) ContextManager::Instance().Push(std::make_shared<TeamInfoViewContext>(data));
}

void TeamMemberInfoDetail::VisitFields(engine::FieldVisitor& v) {
  v.Field("NoTxt", NoTxt);
  v.Field("bg", bg);
  v.Field("nameTxt", nameTxt);
  v.Field("levelTxt", levelTxt);
  v.Field("playerBg", playerBg);
}

void TeamMemberInfoDetail::Init(const UserInfo& u, int id) {
  info = u;
  SetText(NoTxt.Get(), std::to_string(id + 1));
  SetText(nameTxt.Get(), info.name);
  SetText(levelTxt.Get(), std::to_string(info.level));
  Profile* p = tables::ProfileRow();
  // The player is recognised by name and not by position, since the row index is a place in the
  // list and not an index into the member records.
  bool self = p && info.name == p->PlayerName();
  // Pooled rows come back with another member's look: set both ways.
  if (engine::Image* img = bg.Get()) {
    // Remembered once, before the first change, while the image still has its ordinary look.
    // Reading it later could store the player's background as the normal one.
    if (normalBg_.empty()) normalBg_ = img->sprite;
    img->sprite = self ? playerBg : normalBg_;
  }
}

// ---- team info dialog

void TeamInfoView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("leaveBtn", leaveBtn);
  v.Field("teamNameTxt", teamNameTxt);
  v.Field("teamDescTxt", teamDescTxt);
  v.Field("teamMemberTxt", teamMemberTxt);
  v.Field("teamLevelTxt", teamLevelTxt);
  v.Field("teamRequiredTxt", teamRequiredTxt);
  v.Field("teamTypeTxt", teamTypeTxt);
  v.Field("teamIcon", teamIcon);
}

void TeamInfoView::OnEnter(const ContextPtr& context) {
  BounceInOutView::OnEnter(context);
  Wire(closeBtn.Get(), this, &TeamInfoView::Close);
  Wire(leaveBtn.Get(), this, &TeamInfoView::LeaveTeam);
  auto* c = dynamic_cast<TeamInfoViewContext*>(context.get());
  // A context of another type, or one without a team, leaves the fields unfilled; the buttons are
  // already wired by then.
  if (c && c->teamInfo) Init(*c->teamInfo);
}

// A team's level is the sum of its members' levels in that team, looked up by team id. Three
// members with levels 4, 7 and 2 give 13.
int TeamInfoView::GetTeamLevel(const Team& team) {
  const auto& rows = GameData::Instance().teamMemberList;
  // The count is also limited by the list's real length, so a record that claims more members than
  // there are rows does not read past the end.
  int n = std::min(MemberCount(team), static_cast<int>(rows.size()));
  int sum = 0;
  for (int i = 0; i < n; ++i)
    if (rows[static_cast<size_t>(i)]) sum += social::At(rows[static_cast<size_t>(i)]->MemberLevels(), team.id);
  return sum;
}

void TeamInfoView::Init(const Team& team) {
  teamName_ = team.TeamNames();
  SetText(teamNameTxt.Get(), team.TeamNames());
  SetSprite(teamIcon.Get(), social::TeamIconSprite(team.Icon()));
  // "0" stands for a team without a description and is shown as empty text.
  SetText(teamDescTxt.Get(), team.Info() == "0" ? std::string() : team.Info());
  SetText(teamTypeTxt.Get(), TeamTypeName(team.Type() == 0 ? TeamType::Open : TeamType::Close));
  SetText(teamMemberTxt.Get(), std::to_string(MemberCount(team)) + "/50");
  SetText(teamRequiredTxt.Get(), std::to_string(team.NeededLevel()));
  SetText(teamLevelTxt.Get(), std::to_string(GetTeamLevel(team)));
}

void TeamInfoView::Close() {
  Click();
  ContextManager::Instance().Pop();
}

// Nothing changes until the confirmation callback runs. The callback reads the profile at that
// moment and depends on this dialog only for closing it, so leaving still works if the dialog is
// gone.
void TeamInfoView::LeaveTeam() {
  Click();
  engine::Handle<TeamInfoView> self(this);
  ContextManager::Instance().Push(std::make_shared<SureViewContext>("", [self] {
    Profile* p = tables::ProfileRow();
    if (!p) return;
    // Copied before the profile is reset to "0", because the name is still needed for the team
    // lookup and the log.
    std::string name = p->TeamName();
    // The count stops at 0, so leaving a team whose record already says 0 does not make it
    // negative.
    if (Team* t = tables::FindTeam(name)) t->SetMember(std::max(0, t->Member() - 1));
    p->SetTeamName("0");
    // The chat is reached through the page, and each link is checked because any of these parts
    // may be absent. Its ask list is reset before Rebuild runs the page's Init chain again.
    if (TeamGroupManager* m = TeamGroupManager::Current())
      if (TeamsView* tv = m->teamsView.Get())
        if (HasTeamParts* h = tv->hasTeamParts.Get())
          if (ChatPart* c = h->chatPart.Get()) c->ResetAskList();
    engine::log::Info("SOCIAL: left team \"{}\"", name);
    if (TeamInfoView* v = self.Get()) v->Close();
    TeamGroupManager::Rebuild();
  }));
}

void TeamInfoView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  DestroySelf();
}
