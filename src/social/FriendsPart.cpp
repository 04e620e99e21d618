/*
 * Fills the player's own card from the profile row and pays the configured invitation reward for
 * the first share. Init reads the reward into coin before it wires the button, so Share pays the
 * amount the card shows, and a stored flag then stops further payments. A missing config row gives
 * a reward of 0, and a missing profile leaves the card as it was.
 */
#include "social/FriendsPart.h"

#include "data/Rows.h"
#include "dialogs/DialogCommon.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "frame/ZQEventManager.h"
#include "services/LTLocalization.h"
#include "services/Utility.h"
#include "social/SocialSprites.h"

PAIRFALL_COMPONENT(FriendsPart)

void FriendsPart::VisitFields(engine::FieldVisitor& v) {
  v.Field("shareBtn", shareBtn);
  v.Field("rewardTxt", rewardTxt);
  v.Field("nationalIcon", nationalIcon);
  v.Field("nameTxt", nameTxt);
  v.Field("teamTxt", teamTxt);
  v.Field("levelTxt", levelTxt);
  v.Field("coin", coin);
}

bool FriendsPart::IsShare() { return engine::Settings::GetInt("is_share", 0) != 0; }
void FriendsPart::SetIsShare(bool v) { engine::Settings::SetInt("is_share", v ? 1 : 0); }

void FriendsPart::Init() {
  GlobalConfigData* c = tables::ConfigRow();
  coin = c ? c->inviteReward : 0;
  dialogs::SetText(rewardTxt.Get(), std::to_string(coin));
  dialogs::Wire(shareBtn.Get(), this, &FriendsPart::Share);
  LoadData();
}

void FriendsPart::LoadData() {
  Profile* p = tables::ProfileRow();
  if (!p) return;
  if (engine::Image* flag = nationalIcon.Get()) flag->sprite = social::CountrySprite(p->Nationality());
  if (engine::Text* t = teamTxt.Get()) {
    // A team name of "0" stands for no team, so its label is hidden.
    dialogs::SetShown(t->gameObject(), p->TeamName() != "0");
    t->SetText(p->TeamName());
  }
  dialogs::SetText(nameTxt.Get(), p->PlayerName());
  dialogs::SetText(levelTxt.Get(), std::to_string(p->StageCount() + 1));
}

void FriendsPart::Share() {
  dialogs::Click();
  if (IsShare()) {
    Utility::MakeToast("已经分享过了");
    return;
  }
  Profile* p = tables::ProfileRow();
  // Without a profile nothing is shared and the flag stays unset, so a later press can still earn
  // the reward.
  if (!p) return;
  Utility::Share(p->UserId());
  Utility::MakeToast(VERodo::LTLocalization::GetText("share_copied"));
  SetIsShare(true);
  p->SetCoin(p->Coin() + coin);
  engine::log::Info("SOCIAL: invitation shared, {} coins paid", coin);
  VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_CHANGED, coin);
}
