/*
 * Builds the star tournament's ranked list from the rivals in the tournament table and the player,
 * draws it as rows, and after the season pays the reward of the player's place. OnEnter wires the
 * buttons and hands the context's end flag to Init, which fills the list through LoadInfo and, at
 * the end, takes the rank and reward from it. A table row serves twice: it stores a rival's
 * identity, and it holds the reward of the place with the same index. Claim relies on the rank and
 * season start that Init saved.
 */
#include "social/StarTournamentViews.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/Profile.h"
#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "home/state/ClaimTimerObject.h"
#include "home/state/Global.h"
#include "social/TournamentCommon.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

PAIRFALL_COMPONENT(StarTournamentDetail)
PAIRFALL_COMPONENT(StarTournamentClaimView)

using namespace tournament;

namespace {
// Gives null for an index outside the table as well as for an empty slot, so a place can be passed
// in unchecked as long as the result is tested.
StarTournament* Row(int i) {
  auto& rows = GameData::Instance().starTournamentList;
  return i >= 0 && i < int(rows.size()) ? rows[size_t(i)].get() : nullptr;
}
}  // namespace

// ---- row

void StarTournamentDetail::VisitFields(engine::FieldVisitor& v) {
  v.Field("NoTxt", NoTxt);
  v.Field("nameTxt", nameTxt);
  v.Field("starTxt", starTxt);
  v.Field("rewardTxt", rewardTxt);
  v.Field("rewardIcon", rewardIcon);
  v.Field("nationality", nationality);
  v.Field("bg", bg);
  v.Field("bgIcons", bgIcons);
}

// id is the place counted from 0. The reward is read from the table row at that place, not from
// the row the rival was loaded from, because sorting moves people but not rewards.
void StarTournamentDetail::Init(const UserInfo& info, int id) {
  SetText(NoTxt.Get(), std::to_string(id + 1));
  SetText(nameTxt.Get(), info.name);
  SetText(starTxt.Get(), std::to_string(info.star));
  // The ordinary look goes on first; LoadInfo calls SetBg after Init for the player's row, and the
  // reverse order would wipe the highlight.
  if (engine::Image* b = bg.Get(); b && !bgIcons.empty()) b->sprite = bgIcons[0];
  int coins = 0, tips = 0;
  if (StarTournament* r = Row(id)) {
    coins = Reward(r->rewardCoinCount, "a star tournament coin reward");
    tips = Reward(r->rewardTipsCount, "a star tournament tips reward");
  }
  engine::Image* icon = rewardIcon.Get();
  engine::Text* count = rewardTxt.Get();
  bool any = coins > 0 || tips > 0;
  if (icon) SetShown(icon->gameObject(), any);
  if (count) SetShown(count->gameObject(), any);
  if (coins > 0) {
    SetSprite(icon, "Sprite/Coins", "Sprite/coin");
    SetText(count, std::to_string(coins));
  } else if (tips > 0) {
    SetSprite(icon, "Sprite/Tips", "Sprite/coin");
    SetText(count, std::to_string(tips));
  }
  SetSprite(nationality.Get(), "Sprite/Country/" + info.nationality, "Sprite/flag_neutral");
}

void StarTournamentDetail::SetBg() {
  if (engine::Image* b = bg.Get(); b && bgIcons.size() > 1) b->sprite = bgIcons[1];
}

// ---- dialog

void StarTournamentClaimView::VisitFields(engine::FieldVisitor& v) {
  BounceInOutView::VisitFields(v);
  v.Field("closeBtn", closeBtn);
  v.Field("claimBtn", claimBtn);
  v.Field("btnTxt", btnTxt);
  v.Field("rankTxt", rankTxt);
  v.Field("onlyRankTxt", onlyRankTxt);
  v.Field("rewardTxt", rewardTxt);
  v.Field("rewardImage", rewardImage);
  v.Field("timeTxt", timeTxt);
  v.Field("timeGroup", timeGroup);
  v.Field("rewardGroup", rewardGroup);
  v.Field("hasRewardGroup", hasRewardGroup);
  v.Field("notRewardGroup", notRewardGroup);
  v.Field("container", container);
}

void StarTournamentClaimView::OnEnter(const ContextPtr& context) {
  dialogs::FitPanel(this);
  BounceInOutView::OnEnter(context);
  dialogs::Wire(closeBtn.Get(), this, &StarTournamentClaimView::Close);
  dialogs::Wire(claimBtn.Get(), this, &StarTournamentClaimView::Claim);
  auto* c = dynamic_cast<StarTournamentClaimViewContext*>(context.get());
  // A missing context or one of another type opens the dialog as if the season were still running.
  Init(c && c->isEnd);
}

// The rows are handed back before DestroySelf, while the container they were taken into still
// exists.
void StarTournamentClaimView::OnExit(const ContextPtr& context) {
  BaseView::OnExit(context);
  ReturnRows(container.Get());
  DestroySelf();
}

void StarTournamentClaimView::Update() {
  if (!isEnd) RefreshTime();
}

void StarTournamentClaimView::Init(bool end) {
  isEnd = end;
  engine::log::Info("目前：赛季{},奖励{}", Global::IsSeasonEnd() ? "结束" : "中",
                    Global::IsGetStarTournament() ? "已领" : "未领");
  seasonTime = SeasonTimer();
  // Claim compares this with the season start at the time of the tap, to notice a season that
  // changed while the dialog stayed open.
  openedSeason_ = SeasonStart();
  claimed_ = false;
  SetShown(timeGroup.Get(), !isEnd);
  SetShown(rewardGroup.Get(), isEnd);
  if (!isEnd) {
    LoadInfo();
    RefreshTime();
    return;
  }
  // The rank exists only once LoadInfo has filled and sorted the list; it counts from 0, hence the
  // + 1 in the label.
  rank = GetRank(LoadInfo());
  std::string r = Tr("rank_n", std::to_string(rank + 1));
  SetText(rankTxt.Get(), r);
  SetText(onlyRankTxt.Get(), r);
  // GetReward also sets rewardCount, so it has to run before the amount is shown.
  std::string sprite = GetReward(rank);
  bool has = !sprite.empty();
  if (has) {
    SetSprite(rewardImage.Get(), "Sprite/" + sprite, "Sprite/coin");
    SetText(rewardTxt.Get(), std::to_string(rewardCount));
  }
  SetText(btnTxt.Get(), Tr(has ? "claim" : "next"));
  SetShown(hasRewardGroup.Get(), has);
  SetShown(notRewardGroup.Get(), !has);
}

// Returns the standings, best first, and rebuilds the rows under the container to match. A rival
// whose name is still a marker is generated here and stored through SetUserInfo, so that later
// calls can read the same person back.
std::vector<UserInfo> StarTournamentClaimView::LoadInfo() {
  long long h = SeasonHours();
  ReturnRows(container.Get());
  std::vector<UserInfo> list;
  const int count = int(GameData::Instance().starTournamentList.size());
  // The last table row is not used as a rival, which leaves room for the player: with 10 filled
  // rows, nine rivals and the player take places 0 to 9, and each place has a reward row.
  for (int i = 0; i + 1 < count; ++i) {
    StarTournament* row = Row(i);
    if (!row) continue;
    UserInfo info;
    if (IsMarker(row->PlayerName())) {
      info = SocialInfoSpawnUtils::GenerateUserInfo();
      SetUserInfo(info, i);
    } else {
      info = GetUserInfo(i);
    }
    // Capped as a 64-bit value before the cast to int: 100 hours at 30 stars give 6 less than
    // 3006, that is 3000, while a huge hour count stops at 2 billion.
    info.star = int(std::min<long long>(h * row->starIncrease, 2'000'000'000));
    list.push_back(std::move(info));
  }
  list.push_back(UserInfo(true));
  // Stable: on equal stars the rivals keep table order and the player, appended last, follows.
  std::stable_sort(list.begin(), list.end(), [](const UserInfo& a, const UserInfo& b) { return a.star > b.star; });
  engine::GameObject* parent = container.Get();
  int self = GetRank(list);
  for (int i = 0; i < int(list.size()); ++i) {
    engine::GameObject* go = TakeRow(kRowPath, parent);
    auto* d = go ? go->GetComponent<StarTournamentDetail>() : nullptr;
    if (!d) continue;
    d->Init(list[size_t(i)], i);
    if (list[size_t(i)].tag == UserTag::Player) d->SetBg();
  }
  StackRows(parent, kRowHeight, 8, self);
  return list;
}

// Gives the index of the first entry tagged as the player. Without one it answers the last place,
// or 0 for an empty list.
int StarTournamentClaimView::GetRank(const std::vector<UserInfo>& list) {
  for (int i = 0; i < int(list.size()); ++i)
    if (list[size_t(i)].tag == UserTag::Player) return i;
  return std::max(0, int(list.size()) - 1);
}

// Returns the sprite name without its folder and leaves the amount in rewardCount. An empty name
// with a count of 0 means that the place pays nothing, which Init turns into the "next" button.
std::string StarTournamentClaimView::GetReward(int r) {
  rewardCount = 0;
  StarTournament* row = Row(r);
  if (!row) return "";
  int coins = Reward(row->rewardCoinCount, "a star tournament coin reward");
  int tips = Reward(row->rewardTipsCount, "a star tournament tips reward");
  if (coins > 0) {
    rewardCount = coins;
    return "Coins";
  }
  if (tips > 0) {
    rewardCount = tips;
    return "Tips";
  }
  return "";
}

void StarTournamentClaimView::SetUserInfo(const UserInfo& info, int id) {
  StarTournament* row = Row(id);
  if (!row) return;
  row->SetPlayerName(info.name);
  row->SetNationality(info.nationality);
}

// Stars stay at 0 here; LoadInfo works them out from the season's hours.
UserInfo StarTournamentClaimView::GetUserInfo(int id) {
  UserInfo info;
  if (StarTournament* row = Row(id)) {
    info.name = row->PlayerName();
    info.nationality = row->Nationality();
  }
  info.tag = UserTag::Machine;
  return info;
}

void StarTournamentClaimView::Claim() {
  // The button lives in the reward group: nothing to claim while the season runs.
  if (!isEnd || claimed_) return;
  // Set before anything is paid, so a second tap does nothing.
  claimed_ = true;
  // What the dialog showed, taken before it closes.
  const int place = rank;
  const bool sameSeason = SeasonStart() == openedSeason_;
  StarTournament* row = Row(place);
  int coins = row ? Reward(row->rewardCoinCount, "a star tournament coin reward") : 0;
  int tips = row ? Reward(row->rewardTipsCount, "a star tournament tips reward") : 0;
  // From here on only locals are read, since Close pops the dialog and its OnExit ends in
  // DestroySelf.
  Close();
  Profile* p = tables::ProfileRow();
  if (p && tips > 0) p->SetTipsCount(p->TipsCount() + tips);
  if (tips > 0) engine::log::Info("SOCIAL: star tournament rank {}: {} tips, {} now", place + 1, tips, p ? p->TipsCount() : 0);
  PayCoins(coins, true, "star tournament rank " + std::to_string(place + 1));
  // The reward is paid either way. The claimed flag is skipped after a season change because
  // setting it would count against the new season.
  if (!sameSeason) {
    engine::log::Warn("SOCIAL: a new season began while the star tournament dialog was open; its claim is not marked");
    return;
  }
  Global::SetIsGetStarTournament(true);
}

void StarTournamentClaimView::Close() {
  dialogs::Click();
  ContextManager::Instance().Pop();
}

void StarTournamentClaimView::RefreshTime() {
  SetText(timeTxt.Get(), Global::GetFormatTime(seasonTime ? seasonTime->GetTimeToClaim() : 0));
}
