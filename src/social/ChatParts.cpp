/*
 * Runs the exchange of lives with teammates. An ask queues one answer per mate in
 * Global::giveLivesName and restarts the "teammate_answer" clock; as its periods pass,
 * CollectDueAnswers moves due answers to Global::giveLives, where the gift rows find them and
 * Claim turns them into energy. A mate's slot number ties its queue entry, gift and AskLives row
 * together. Helping a mate goes the other way: it is stored in the member row, then the bar
 * advances, and a full bar sends its own row back to the pool.
 */
#include "social/ChatParts.h"

#include <algorithm>

#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "frame/ResourceManager.h"
#include "frame/ZQEventManager.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "services/LTLocalization.h"
#include "services/Utility.h"
#include "social/SocialRows.h"
#include "social/SocialSprites.h"
#include "social/TeamsScreen.h"

PAIRFALL_COMPONENT(SelfLivesNews)
PAIRFALL_COMPONENT(UserLivesNews)
PAIRFALL_COMPONENT(ChatPart)
PAIRFALL_COMPONENT(GiveLivesDetail)
PAIRFALL_COMPONENT(GiveLivesView)

using dialogs::Click;
using dialogs::SetShown;
using dialogs::SetText;
using dialogs::Wire;

namespace {

constexpr const char* kUserRow = "Prefab/UI/UserLivesNews";
constexpr const char* kSelfRow = "Prefab/UI/SelfLivesNews";
constexpr const char* kGiftRow = "Prefab/UI/GiveLivesDetail";
constexpr int kFullLives = 5;

ClaimTimerObject* Timer(const char* name) { return ClaimTimerHelper::Instance().GetClaimTimer(name); }

// Periods passed on the answer clock, which stand for answers received. Without the timer the
// count is 0, so no answer falls due.
int AnswerPeriods() {
  ClaimTimerObject* t = Timer("teammate_answer");
  return t ? std::clamp(t->GetPassedPeriod(), 0, ChatPart::kAnswers) : 0;
}

Team* PlayerTeam() {
  Profile* p = tables::ProfileRow();
  return p ? tables::FindTeam(p->TeamName()) : nullptr;
}

// The member rows 0 .. member - 2: the player's mates.
int MateRows(const Team& t) {
  // The member count includes the player, so 8 members give 7 mate rows. A count of 0 would give
  // -1, which the second clamp lifts to 0 while also keeping the result within the loaded rows.
  int n = std::clamp(t.Member(), 0, 50) - 1;
  return std::clamp(n, 0, static_cast<int>(GameData::Instance().teamMemberList.size()));
}

// The pointer leads into Global::giveLives, so use it before that list changes.
GiveLivesInfo* FindGift(int id) {
  for (auto& g : Global::giveLives)
    if (g.id == id) return &g;
  return nullptr;
}

}  // namespace

namespace social {

// Gift ids are unique within one run and separate from slot numbers, which repeat from one ask to
// the next.
int NextGiftId() {
  static int next = 0;
  return next++;
}

int CollectDueAnswers() {
  int a = AnswerPeriods();
  int moved = 0;
  auto& queue = Global::giveLivesName;
  // Slots count from 0 and slot 0 is due after one period: with 2 periods passed, slots 0 and 1
  // move and slot 2 waits. The loop stops at the first entry that is not due.
  while (!queue.empty() && queue.front().userID + 1 <= a) {
    // Copied, because pop_front destroys the entry.
    GetLiveInfo info = queue.front();
    queue.pop_front();
    Global::giveLives.push_back(GiveLivesInfo{info.name, NextGiftId(), info.userID});
    ++moved;
  }
  return moved;
}

}  // namespace social

// ---- message rows

void SelfLivesNews::VisitFields(engine::FieldVisitor& v) {
  v.Field("nameTxt", nameTxt);
  v.Field("liveReceivedProgress", liveReceivedProgress);
}

float SelfLivesNews::Fill() const {
  engine::Image* img = liveReceivedProgress.Get();
  return img ? img->fillAmount : 0.0f;
}

void SelfLivesNews::SetFill(float f) {
  if (engine::Image* img = liveReceivedProgress.Get()) img->fillAmount = std::clamp(f, 0.0f, 1.0f);
}

void SelfLivesNews::Finish() {
  // The callback is taken out before it runs, so a second Finish does nothing, even one made from
  // inside the callback.
  auto done = onfinish;
  onfinish = nullptr;
  if (done) done(infor);
}

void SelfLivesNews::Init(const UserInfo& info, std::function<void(const UserInfo&)> finish) {
  SetText(nameTxt.Get(), info.name);
  infor = info;
  // The callback holds a handle, not a bare pointer, so a row destroyed in the meantime is
  // skipped.
  engine::Handle<SelfLivesNews> self(this);
  onfinish = [finish, self](const UserInfo& u) {
    if (finish) finish(u);
    if (SelfLivesNews* s = self.Get())
      if (auto* rm = VERodo::ResourceManager::Instance()) rm->ReturnTransformToPool(s->gameObject());
  };
  // The callback must be set by now, since a row that starts full finishes right here. With 3
  // answers of 5 the bar starts at 0.6.
  SetFill(static_cast<float>(info.helplife) / ChatPart::kAnswers);
  if (info.helplife >= ChatPart::kAnswers) Finish();
}

void SelfLivesNews::DoProgress() {
  ++infor.helplife;
  SetFill(Fill() + 0.2f);
  // Counted in answers, not in float steps: five answers always fill the bar.
  if (infor.helplife >= ChatPart::kAnswers || Fill() >= 0.999f) Finish();
}

// Takes a total, not a step, so several answers can land at once: going from 1 to 4 sets the bar
// to 0.8. An equal or lower total changes nothing, which lets RefreshTime call this repeatedly.
void SelfLivesNews::SetAnswers(int answers) {
  if (answers <= infor.helplife) return;
  infor.helplife = answers;
  SetFill(static_cast<float>(answers) / ChatPart::kAnswers);
  if (answers >= ChatPart::kAnswers) Finish();
}

void UserLivesNews::VisitFields(engine::FieldVisitor& v) {
  SelfLivesNews::VisitFields(v);
  v.Field("helpBtn", helpBtn);
}

void UserLivesNews::Init(const UserInfo& info, std::function<void(const UserInfo&)> finish) {
  SelfLivesNews::Init(info, std::move(finish));
  if (!gameObject()->activeSelf()) return;  // a full bar left at once
  Wire(helpBtn.Get(), this, &UserLivesNews::Help);
  // A member row holds one value per team, read at the team's id, and the mate is matched by name.
  // A mate found in no row counts as not helped, so the button stays usable.
  bool helped = false;
  if (Team* t = PlayerTeam())
    for (auto& m : GameData::Instance().teamMemberList)
      if (m && social::At<std::string>(m->MemberName(), t->id, "0") == info.name) {
        helped = social::At(m->Helped(), t->id) == 1;
        break;
      }
  social::SetInteractable(helpBtn.Get(), !helped);
}

void UserLivesNews::Help() {
  Click();
  engine::Button* b = helpBtn.Get();
  // A press on a button already switched off must not pay the coin or count the help again.
  if (b && !b->interactable) return;
  Profile* p = tables::ProfileRow();
  if (!p) return;
  p->SetCoin(p->Coin() + 1);
  VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_CHANGED, 1);
  // The bar moves by DoProgress below, so the count goes up by one there.
  UserInfo helped = infor;
  ++helped.helplife;
  SetUserData(helped);
  social::SetInteractable(b, false);
  // Comes last because it can fill the bar and return this row to the pool.
  DoProgress();
}

// Uses just the name from info; the new total comes from the stored row, so a stored 2 becomes 3
// whatever helplife says. The first row with that name is the one updated.
void UserLivesNews::SetUserData(const UserInfo& info) {
  Team* t = PlayerTeam();
  if (!t) return;
  for (auto& m : GameData::Instance().teamMemberList) {
    if (!m || social::At<std::string>(m->MemberName(), t->id, "0") != info.name) continue;
    int got = social::At(m->LivesGot(), t->id) + 1;
    social::InMemory<TeamMember>([&] {
      m->SetLivesGot(social::With(m->LivesGot(), t->id, got, 0, "livesGot"));
      m->SetHelped(social::With(m->Helped(), t->id, 1, 0, "helped"));
    });
    // Saves once, after both livesGot and helped are set, so the two are stored together.
    m->Save();
    engine::log::Info("SOCIAL: helped {} (member row {}): livesGot {}, coin {}", info.name, m->id, got,
                      tables::ProfileRow() ? tables::ProfileRow()->Coin() : 0);
    return;
  }
  engine::log::Warn("SOCIAL: helped mate \"{}\" is in no member row", info.name);
}

// ---- chat

void ChatPart::VisitFields(engine::FieldVisitor& v) {
  v.Field("container", container);
  v.Field("teamNameTxt", teamNameTxt);
  v.Field("teamIcon", teamIcon);
  v.Field("onlineTxt", onlineTxt);
  v.Field("askLiveBtn", askLiveBtn);
  v.Field("askTimeTxt", askTimeTxt);
  v.Field("scroll", scroll);
}

bool ChatPart::isHelp() {
  Profile* p = tables::ProfileRow();
  return p && p->AskLives() != 0;
}

// Writes to the profile on a real change of state, so repeated calls with the same value leave it
// alone.
void ChatPart::SetIsHelp(bool v) {
  Profile* p = tables::ProfileRow();
  if (p && (p->AskLives() != 0) != v) p->SetAskLives(v ? 1 : 0);
}

void ChatPart::Init() {
  // Set before rows are made, since they receive a copy of it. It drops the finished ask by name,
  // which is enough because a name is listed once.
  helpFinsh = [self = engine::Handle<ChatPart>(this)](const UserInfo& done) {
    ChatPart* c = self.Get();
    if (!c) return;
    auto it = std::find_if(c->asksList.begin(), c->asksList.end(), [&](const UserInfo& u) { return u.name == done.name; });
    if (it != c->asksList.end()) c->asksList.erase(it);
  };
  LoadTeamInfo();
  askLive = Timer("ask_lives");
  Wire(askLiveBtn.Get(), this, &ChatPart::AskLive);

  if (data) {
    const int id = data->id;
    const auto& rows = GameData::Instance().teamMemberList;
    std::vector<TeamMember*> candidates;
    for (int i = 0; i < MateRows(*data); ++i) {
      TeamMember* m = rows[static_cast<size_t>(i)].get();
      // Leaves out mates already helped and those with 5 lives or more. The second test also means
      // a new row does not start full, so it cannot finish before its ask is added to asksList
      // below.
      if (!m || social::At(m->Helped(), id) != 0 || social::At(m->LivesGot(), id) >= 5) continue;
      // One ask per mate: a mate already shown is not asked again.
      std::string name = social::At<std::string>(m->MemberName(), id, "0");
      if (name == "0" || std::any_of(asksList.begin(), asksList.end(), [&](const UserInfo& u) { return u.name == name; }))
        continue;
      candidates.push_back(m);
    }
    // The free places are the maximum less the asks already shown. The + 1 makes filling them all
    // possible, as the upper bound is exclusive; a draw of 0 adds none.
    int n = engine::Random::Range(0, kMaxAsks - static_cast<int>(asksList.size()) + 1);
    if (!candidates.empty()) {
      int s = engine::Random::Range(0, static_cast<int>(candidates.size()));
      // A ready timer clears the help flag in all three branches, so the own bar of an ask that is
      // over is not rebuilt below.
      if (askLive && askLive->IsReady()) SetIsHelp(false);
      // Takes neighbours from a random start without wrapping: with 6 candidates, s = 4 and n = 3,
      // just candidates 4 and 5 are shown.
      for (int k = s; k < static_cast<int>(candidates.size()) && k < s + n; ++k) {
        UserInfo u(*candidates[static_cast<size_t>(k)], id);
        u.helplife = social::At(candidates[static_cast<size_t>(k)]->LivesGot(), id);
        GenergateUserNews(u);
        asksList.push_back(u);
      }
    } else if (askLive && askLive->IsReady()) {
      SetIsHelp(false);
    }
  } else if (askLive && askLive->IsReady()) {
    SetIsHelp(false);
  }
  SetShown(askLiveBtn.Get() ? askLiveBtn.Get()->gameObject() : nullptr, askLive && askLive->IsReady());
  if (isHelp()) {
    // The old own row goes back first, so the chat does not end up with two own bars.
    if (SelfLivesNews* old = SelfRow())
      if (auto* rm = VERodo::ResourceManager::Instance()) rm->ReturnTransformToPool(old->gameObject());
    GenergateSelfNews();
  }
  RefreshTime();
}

// Without a team, data is null and the labels keep their text, so callers test data before using
// it.
void ChatPart::LoadTeamInfo() {
  data = PlayerTeam();
  if (!data) return;
  SetText(teamNameTxt.Get(), data->TeamNames());
  if (engine::Image* img = teamIcon.Get()) img->sprite = social::TeamIconSprite(data->Icon());
  SetText(onlineTxt.Get(), "1/" + std::to_string(data->Member()));
}

void ChatPart::GenergateUserNews(const UserInfo& info) {
  engine::GameObject* g = social::TakeRow(kUserRow, container.Get());
  if (!g) return;
  if (auto* row = g->GetComponent<UserLivesNews>()) row->Init(info, helpFinsh);
}

void ChatPart::GenergateSelfNews() {
  SetIsHelp(true);
  engine::GameObject* g = social::TakeRow(kSelfRow, container.Get());
  if (!g) return;
  // No finish callback is needed, as the player's own ask is not in asksList; a full bar still
  // returns the row to the pool.
  if (auto* row = g->GetComponent<SelfLivesNews>()) row->Init(UserInfo(true), nullptr);
  social::StackRows(container.Get(), 210, 14);
  // Scrolled after stacking, so that the position applies to the content with the new row in it.
  if (engine::ScrollRect* s = scroll.Get()) s->SetVerticalNormalizedPosition(0.0f);
}

SelfLivesNews* ChatPart::SelfRow() const {
  engine::GameObject* box = container.Get();
  if (!box) return nullptr;
  for (int i = 0; i < box->ChildCount(); ++i) {
    engine::GameObject* g = box->GetChild(i);
    auto* s = g->GetComponent<SelfLivesNews>();
    // UserLivesNews derives from SelfLivesNews, so a mate's row can match the lookup as well; the
    // cast rules it out. Inactive rows are passed over.
    if (s && !dynamic_cast<UserLivesNews*>(s) && g->activeSelf()) return s;
  }
  return nullptr;
}

void ChatPart::AskLive() {
  Click();
  if (!askLive || !askLive->IsReady()) {
    engine::log::Info("SOCIAL: ask pressed before the next ask is due; nothing asked");
    return;
  }
  // Tested before the timer is claimed, so a refused ask does not cost the player the waiting
  // time.
  if (!data || MateRows(*data) == 0) {
    // Nobody could answer: the timers stay as they are.
    engine::log::Info("SOCIAL: ask refused, the team has no other member");
    Utility::MakeToast(VERodo::LTLocalization::GetText("ask_no_mates"));
    return;
  }
  askLive->Claim();
  GetLives();
  if (SelfLivesNews* old = SelfRow())
    if (auto* rm = VERodo::ResourceManager::Instance()) rm->ReturnTransformToPool(old->gameObject());
  GenergateSelfNews();
  SetShown(askLiveBtn.Get() ? askLiveBtn.Get()->gameObject() : nullptr, false);
}

void ChatPart::GetLives() {
  if (!data) return;
  // Answers of an earlier ask that are due become gifts before the answer clock starts over.
  social::CollectDueAnswers();
  const auto& rows = GameData::Instance().teamMemberList;
  int n = std::min(kAnswers, MateRows(*data));
  // The index i is the slot: it sets the order in which answers fall due and picks the AskLives
  // row that keeps the name. Three mates give slots 0 to 2.
  for (int i = 0; i < n; ++i) {
    std::string name = social::At<std::string>(rows[static_cast<size_t>(i)]->MemberName(), data->id, "0");
    Global::giveLivesName.push_back(GetLiveInfo{i, name});
    SetAskLiveData(name, i);
  }
  if (askLive) askLive->Claim();
  if (ClaimTimerObject* answer = Timer("teammate_answer")) answer->Claim(true);
  Profile* p = tables::ProfileRow();
  engine::log::Info("SOCIAL: asked team \"{}\" for lives: {} answers to come; lives {}", data->TeamNames(), n,
                    p ? p->Energy() : 0);
}

// A missing row does not stop the ask, since the queue entry was added before this call.
void ChatPart::SetAskLiveData(const std::string& name, int id) {
  const auto& rows = tables::AskLivesRows();
  if (id >= 0 && id < static_cast<int>(rows.size()) && rows[static_cast<size_t>(id)])
    rows[static_cast<size_t>(id)]->SetPlayerName(name);
  else
    engine::log::Warn("SOCIAL: no AskLives row {}; the answer waits in memory only", id);
}

// Shows either the ask button or the countdown. The own bar is updated before rows are counted, so
// if it fills and leaves, its gap is closed in the same call.
void ChatPart::RefreshTime() {
  if (!askLive) return;
  bool ready = askLive->IsReady();
  if (engine::Text* t = askTimeTxt.Get()) {
    SetShown(t->gameObject(), !ready);
    if (!ready) t->SetText(Global::GetFormatTime(askLive->GetTimeToClaim()));
  }
  if (engine::Button* b = askLiveBtn.Get()) SetShown(b->gameObject(), ready);
  // The own bar follows the answers while the chat is open.
  if (isHelp())
    if (SelfLivesNews* s = SelfRow()) s->SetAnswers(AnswerPeriods());
  engine::GameObject* box = container.Get();
  if (box) {
    int active = 0;
    for (int i = 0; i < box->ChildCount(); ++i) active += box->GetChild(i)->activeSelf();
    // Rows are stacked again just when the number of active ones has changed, which saves the work
    // on other calls.
    if (active != laidOut_) {
      laidOut_ = active;
      social::StackRows(box, 210, 14);
    }
  }
}

void ChatPart::ResetAskList() {
  asksList.clear();
  SetIsHelp(false);
  social::ReturnRows(container.Get());
  // No row count equals -1, so the next RefreshTime with a container lays the rows out again.
  laidOut_ = -1;
}

// ---- gifts

void GiveLivesView::VisitFields(engine::FieldVisitor& v) {
  v.Field("container", container);
  v.Field("getLivesBtn", getLivesBtn);
}

// Old listeners and rows go first so that opening the view again does not double them. LoadData
// must run before the loop, or answers that have just fallen due would get no row.
void GiveLivesView::Init() {
  if (engine::Button* b = getLivesBtn.Get()) b->onClick.RemoveAllListeners();
  social::ReturnRows(container.Get());
  LoadData();
  auto* rm = VERodo::ResourceManager::Instance();
  if (rm && container.Get())
    for (const GiveLivesInfo& gift : Global::giveLives) {
      engine::GameObject* g = social::TakeRow(kGiftRow, container.Get());
      if (!g) break;
      // The row keeps the gift's id rather than a pointer, because claims remove entries from the
      // list while rows are showing.
      if (auto* d = g->GetComponent<GiveLivesDetail>()) d->Init(gift.id);
    }
  Wire(getLivesBtn.Get(), this, &GiveLivesView::GetLives);
  Relayout();
}

void GiveLivesView::LoadData() {
  int moved = social::CollectDueAnswers();
  if (moved) engine::log::Info("SOCIAL: {} answers arrived; {} gifts to claim", moved, Global::giveLives.size());
}

void GiveLivesView::Relayout() {
  social::StackRows(container.Get(), 170, 14);
  // The button leading to the team screen appears when no gift is left to claim.
  if (engine::Button* b = getLivesBtn.Get()) SetShown(b->gameObject(), Global::giveLives.empty());
}

void GiveLivesView::GetLives() {
  Click();
  if (HomeWindow* w = HomeWindow::Instance()) w->GotoJoinTeam();
}

void GiveLivesDetail::VisitFields(engine::FieldVisitor& v) {
  v.Field("nameTxt", nameTxt);
  v.Field("getBtn", getBtn);
}

void GiveLivesDetail::Init(int giftId) {
  id = giftId;
  GiveLivesInfo* gift = FindGift(id);
  // If the gift is already gone the name is blank, and a later Claim finds nothing and changes no
  // lives.
  SetText(nameTxt.Get(), gift ? gift->name : std::string());
  Wire(getBtn.Get(), this, &GiveLivesDetail::Claim);
}

void GiveLivesDetail::Claim() {
  Click();
  Profile* p = tables::ProfileRow();
  if (!p) return;
  // With 4 lives a claim is allowed and makes 5; at 5 or more the gift stays in the list for
  // later.
  if (p->Energy() > kFullLives - 1) {
    Utility::MakeToast("your lives are full!");
    return;
  }
  auto it = std::find_if(Global::giveLives.begin(), Global::giveLives.end(), [&](const GiveLivesInfo& g) { return g.id == id; });
  if (it == Global::giveLives.end()) {
    engine::log::Warn("SOCIAL: gift {} is gone; nothing claimed", id);
    return;
  }
  int before = p->Energy();
  p->SetEnergy(before + 1);
  if (HomeWindow* w = HomeWindow::Instance()) w->RefreshLife();
  // Copied because erase invalidates the iterator, while the slot and name are still needed below.
  GiveLivesInfo gift = *it;
  Global::giveLives.erase(it);
  // The slot belongs to a later ask when another answer of it still waits: leave it.
  bool pending = std::any_of(Global::giveLives.begin(), Global::giveLives.end(), [&](const GiveLivesInfo& g) { return g.userID == gift.userID; }) ||
                 std::any_of(Global::giveLivesName.begin(), Global::giveLivesName.end(), [&](const GetLiveInfo& g) { return g.userID == gift.userID; });
  // With no gift or queued answer left for this slot, its AskLives row goes back to "0", the value
  // used for no name.
  if (!pending) {
    const auto& rows = tables::AskLivesRows();
    if (gift.userID >= 0 && gift.userID < static_cast<int>(rows.size()) && rows[static_cast<size_t>(gift.userID)])
      rows[static_cast<size_t>(gift.userID)]->SetPlayerName("0");
  }
  engine::log::Info("SOCIAL: claimed a life from {} (slot {}): lives {} -> {}", gift.name, gift.userID, before, p->Energy());
  // The view is looked up while the row still sits under it, since going back to the pool may move
  // the row elsewhere. Relayout then runs last, closing the gap and showing the button if this was
  // the last gift.
  GiveLivesView* view = gameObject()->GetComponentInParent<GiveLivesView>();
  if (auto* rm = VERodo::ResourceManager::Instance()) rm->ReturnTransformToPool(gameObject());
  if (view) view->Relayout();
}
