/*
 * Sets up the first level, counts its merged pairs and settles the win. Start initialises the
 * window and the controller, has both prepare, and then takes the target from the pairs really
 * found. The merge calls Calculate once per pair, which adds a star and lowers the target; at
 * zero, Win starts Settlement a single time. Settlement saves the rewards first and then times the
 * ribbons and the closing dialog.
 */
#include "tutorial/TutorialSceneManager.h"

#include <algorithm>
#include <map>
#include <string>

#include "data/Rows.h"
#include "dialogs/LevelFlow.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "home/state/Global.h"
#include "services/AudioManager.h"
#include "services/PluginManager.h"
#include "services/UtilityAnalytics.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialWindow.h"
#include "ui/UIManager.h"

using VERodo::AudioManager;
using VERodo::VibrateLevel;

PAIRFALL_COMPONENT(TutorialSceneManager)

namespace {
constexpr int kStarCap = 1000;
// The win's extra life is given only below this number.
constexpr int kFullLives = 5;
}  // namespace

void TutorialSceneManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("tutorialWindow", tutorialWindow);
  v.Field("tutorialController", tutorialController);
}

void TutorialSceneManager::Awake() { instance_ = this; }

void TutorialSceneManager::OnDestroy() {
  if (instance_.Id() == Id()) instance_.Reset();
}

void TutorialSceneManager::Start() {
  instance_ = this;
  UIManager::Instance().Init();
  TutorialWindow* w = tutorialWindow.Get();
  TutorialController* c = tutorialController.Get();
  if (!w) engine::log::Error("TUTORIAL: the scene has no TutorialWindow; the level plays without its screen");
  if (!c) engine::log::Error("TUTORIAL: the scene has no TutorialController; nothing can be picked");
  // Both Init calls come before either OnGamePrepare, so the touch hooks and the star path exist
  // when play is prepared.
  if (w) w->Init();
  if (c) c->Init();
  // The home screen's star effect after the level counts from the stars held now.
  if (Profile* p = tables::ProfileRow()) Global::currStar = p->StarCount();
  stageTarget = currTarget = kPairs;
  if (w) w->OnGamePrepare();
  if (c) c->OnGamePrepare();
  // Needs the controller's OnGamePrepare to have run, since the count reads the list filled there.
  int pairs = CompletePairs();
  if (pairs != kPairs) {
    // The target follows the scene: if one item of the eight is missing, three pairs remain and
    // three merges win.
    stageTarget = currTarget = pairs;
    engine::log::Error("TUTORIAL: the laid-out items form {} complete pairs instead of {}; the target is {}", pairs,
                       kPairs, pairs);
  }
  PluginManager::Instance().ShowBanner();
  engine::log::Info("TUTORIAL: {} pairs laid out; play starts", stageTarget);
  // Nothing to merge (broken scene data): the level is won at once rather than stranding the player.
  if (currTarget <= 0) Win();
}

int TutorialSceneManager::CompletePairs() const {
  TutorialController* c = tutorialController.Get();
  // No controller means no pairs, so Start wins the level at once.
  if (!c) return 0;
  std::map<int, int> byId;
  for (Item* it : c->LiveItems()) ++byId[it->id];
  int pairs = 0;
  std::string odd;
  for (auto [id, n] : byId) {
    // Exactly two: ids 1, 1, 2, 2, 2 give one pair, and id 2 is logged as "2 (3 items)". Four
    // items of one id do not count as two pairs either.
    if (n == 2) {
      ++pairs;
      continue;
    }
    odd += (odd.empty() ? "" : ", ") + std::to_string(id) + " (" + std::to_string(n) + " items)";
  }
  if (!odd.empty()) engine::log::Error("TUTORIAL: item ids that are not a pair: {}", odd);
  return pairs;
}

void TutorialSceneManager::Calculate() {
  AudioManager::TryVibrate(VibrateLevel::Medium);
  if (TutorialWindow* w = tutorialWindow.Get()) w->RefreshStar(1);
  // currStar is the count that gets saved. The window keeps its own number, which rises only when
  // a star lands.
  currTarget -= 1;
  currStar += 1;
  PluginManager::Instance().ShowBanner();
  engine::log::Info("TUTORIAL: pair merged: {} stars, {} pairs left", currStar, std::max(currTarget, 0));
  // Merges beyond the counted pairs take the target below zero, hence the comparison with <=; Win
  // ignores repeated calls.
  if (currTarget <= 0) Win();
}

void TutorialSceneManager::Win() {
  // Guards the rewards: a second settlement would add the stars and the stage again.
  if (won_) return;
  won_ = true;
  AudioManager::TryPlayTone("win");
  StartRoutine(Settlement());
}

engine::Routine TutorialSceneManager::Settlement() {
  // All profile changes come before the first wait, so the rewards stand even if the routine is
  // cut short during the celebration.
  if (Profile* p = tables::ProfileRow()) {
    p->SetStageCount(p->StageCount() + 1);
    // Four lives become five, while five or more stay as they are; with unlimited lives nothing is
    // added.
    if (p->Energy() <= kFullLives - 1 && !Global::IsUnlimitLife()) p->SetEnergy(p->Energy() + 1);
    Global::getStar = currStar;
    p->SetTournamentStarCount(p->TournamentStarCount() + currStar);
    // The total stops at the cap: 998 held plus 4 won gives 1000. The tournament count above has
    // no such limit.
    p->SetStarCount(std::min(p->StarCount() + currStar, kStarCap));
    engine::log::Info("TUTORIAL: won with {} stars; stageCount {}, starCount {}, energy {}", currStar, p->StageCount(),
                      p->StarCount(), p->Energy());
  } else {
    engine::log::Error("TUTORIAL: no profile; the win is not saved");
  }
  nlohmann::ordered_json values = {{"level", 0}, {"pass", 1}, {"time", -1}, {"remain_item", 0}};
  Utility::LogEvent("level_ending_0", values);
  co_await engine::Seconds(1);
  // The window is fetched anew after each wait, as it may have been destroyed meanwhile. The
  // ribbons come one second after the win, the dialog two seconds later.
  if (TutorialWindow* w = tutorialWindow.Get()) w->PlayRibbons();
  AudioManager::TryPlayTone("win");
  co_await engine::Seconds(2);
  if (TutorialWindow* w = tutorialWindow.Get()) w->OnGameWin();
  else dialogs::ApplyCollectionRule();  // without its screen the player still moves on
  PluginManager::Instance().HideBanner();
  // Set last, so IsOver stays false until the dialog step has run and the banner is hidden.
  over_ = true;
}
