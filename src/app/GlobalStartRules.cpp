/*
 * Installs the start scene's rules into StartHooks: where to go first, and what to show once home
 * is up. The options are read again when the trip is made, while the bot is attached at once, and
 * only if Global lacks one.
 */
#include "app/GlobalStartRules.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "app/GameEntry.h"
#include "frame/StartHooks.h"
#include "home/state/Global.h"
#include "app/AutoPlayer.h"
#include "data/Rows.h"
#include "ui/ContextManager.h"
#include "ui/ViewContexts.h"

namespace {
void SpecialOfferRule() {
  Profile* p = tables::ProfileRow();
  if (p && p->StageCount() > 3)
    ContextManager::Instance().Push(std::make_shared<SpecialOfferViewContext>(Global::isSpecialOffer1()));
}

void GoHomeOrLevel(std::function<void()> callback) {
  int level = CurrentGameOptions().playLevel;
  if (level <= 0) {
    Global::GoHomeScene(std::move(callback));
    return;
  }
  // Development entry: straight into level N, no life spent.
  if (Profile* p = tables::ProfileRow()) p->SetStageCount(level - 1);
  engine::log::Info("GLOBAL: development entry into level {}", level);
  Global::GoGameScene(nullptr);
}
}  // namespace

void InstallGlobalStartRules() {
  VERodo::StartHooks::goHome = GoHomeOrLevel;
  VERodo::StartHooks::afterHomeShown = SpecialOfferRule;
  if (CurrentGameOptions().autoplay) {
    if (Global* g = Global::Instance(); g && !g->gameObject()->GetComponent<AutoPlayer>())
      g->gameObject()->AddComponent<AutoPlayer>();
  }
}
