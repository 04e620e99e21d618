/*
 * Fills the hook table through which lower layers reach the home screen, services and dialogs
 * without including them. WireGame only stores functions; the work happens when a hook is called,
 * and each one looks up its singleton, profile row or option at that moment. The hooks can
 * therefore be set before any scene or Global exists. The trip home is where the command-line
 * entries branch off into the tutorial or a chosen level.
 */
#include "app/Wiring.h"

#include "app/AutoPlayer.h"
#include "app/GameEntry.h"
#include "data/Rows.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/GameHooks.h"
#include "frame/VERodoFramework.h"
#include "home/HomeDialogs.h"
#include "home/HomeWindow.h"
#include "home/state/Global.h"
#include "services/AdsPosition.h"
#include "services/KochavaAttributeHandler.h"
#include "services/LTLocalization.h"
#include "services/NetManager.h"
#include "services/PluginManager.h"
#include "social/SocialInfoSpawnUtils.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

namespace {

void AddGlobal(engine::GameObject* root) {
  // The check makes a repeated call harmless: one root never gets a second Global.
  if (!root->GetComponent<Global>()) root->AddComponent<Global>();
}

bool HaveCashOut(engine::GameObject*) {
  // With no handler in place the answer is no.
  auto* handler = VERodo::KochavaAttributeHandler::Instance;
  return handler && handler->HaveCashOut();
}

void GoHomeOrLevel(std::function<void()> shown) {
  // The bot is attached before the branches below, so it is there whichever way the game goes, and
  // only once if this hook runs again.
  if (CurrentGameOptions().autoplay) {
    if (Global* g = Global::Instance(); g && !g->gameObject()->GetComponent<AutoPlayer>())
      g->gameObject()->AddComponent<AutoPlayer>();
  }
  // Tested before --play-level, so the tutorial wins when both are given.
  if (CurrentGameOptions().tutorial) {
    // Development entry: the first level as a new player plays it, no life spent.
    if (Profile* p = tables::ProfileRow()) p->SetStageCount(0);
    engine::log::Info("GLOBAL: development entry into the tutorial");
    Global::GoTutorialScene(nullptr);
    return;
  }
  int level = CurrentGameOptions().playLevel;
  if (level <= 0) {
    Global::GoHomeScene(std::move(shown));
    return;
  }
  // Development entry: straight into level N, no life spent.
  if (Profile* p = tables::ProfileRow()) p->SetStageCount(level - 1);
  engine::log::Info("GLOBAL: development entry into level {}", level);
  Global::GoGameScene(nullptr);
}

void SpecialOffer() {
  Profile* p = tables::ProfileRow();
  // A count of 3 gets no offer; 4 is the first that does.
  if (p && p->StageCount() > 3)
    ContextManager::Instance().Push(std::make_shared<SpecialOfferViewContext>(Global::isSpecialOffer1()));
}

void AskQuit() {
  // The quit question already open: the back key closes it instead of asking twice (each
  // push has a fresh key, so the view itself says whether it is open).
  if (SimpleDialogView::Instance()) {
    engine::log::Info("HOME: quit question closed by the back key");
    ContextManager::Instance().Pop();
    return;
  }
  engine::log::Info("HOME: quit question asked");
  // The advert is requested before the question is pushed. Quitting itself waits for the dialog's
  // callback, so closing the question leaves the game running.
  PluginManager::Instance().RequestInterstitial(AdsPosition::GameEnd);
  ContextManager::Instance().Push(std::make_shared<SimpleDialogViewContext>(
      VERodo::LTLocalization::GetText("1000"), [] { VERodo::VERodoFramework::QuitApplication(); }));
}

}  // namespace

void WireGame() {
  VERodo::GameHooks& h = VERodo::Hooks();
  h.addGlobal = AddGlobal;
  h.haveCashOut = HaveCashOut;
  h.goHome = GoHomeOrLevel;
  h.afterHomeShown = SpecialOffer;
  h.askQuit = AskQuit;
  h.teamStars = &SocialInfoSpawnUtils::GetTeamStar;
  h.fetchTable = &VERodo::NetManager::FetchTable;
  h.refreshPlayPage = &home::RefreshPlayPage;
  h.playViewGetStar = &home::PlayViewGetStar;
  // The window is looked up at each call, so a refresh asked for away from the home screen does
  // nothing.
  h.refreshHomeCoins = [] {
    if (HomeWindow* w = HomeWindow::Instance()) w->RefreshProperty();
  };
}
