#pragma once
// The play page: the play button, the level, the level chest and star chest progress, and
// the entries to offers, piggy bank, no-ads, star tournament, team tournament and team chest.
#include "engine/core/FieldVisitor.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/HomeWindow.h"

class ClaimTimerObject;

class PlayView : public PageView {
 public:
  engine::ComponentRef<engine::Button> startBtn, levelChestBtn, starChestBtn, noAdsBtn, specialOfferBtn,
      starTournamentBtn, teamTournametBtn, teamChestBtn, pigBtn;
  engine::ComponentRef<engine::Text> levelTxt, offerTimeTxt, starTournamentTimeTxt, teamTournametTimeTxt,
      levelChestTxt, starChestTxt;
  engine::ComponentRef<engine::Image> levelChestProgress, starChestProgress, levelProgress;
  engine::ObjectRef starPrefab, teamBtnGo;
  ClaimTimerObject* tournamentTime = nullptr;
  ClaimTimerObject* specialOfferTime = nullptr;
  bool isTeamChestFull = false;

  void VisitFields(engine::FieldVisitor& v) override;
  void Update() override;

  void Init();
  void RefreshInfo();
  void RefreshSpecialOfferTime();
  bool IsReadyGame() const;
  void GetStar();

  void StartGame();
  void OpenLevelChest();
  void OpenStarChest();
  void GotoNoAds();
  void OpenSpeicalOfferChest();
  void OpenStarTournament();
  void OpenTeamTournament();
  void OpenTeamChest();
  void OpenPig();

  // The star chest's goal (at least 1: a goal of 0 is logged and read as 1).
  static int StarGoal();

 private:
  bool PassTeamGates();
  static engine::Routine CountStars(engine::Handle<PlayView> self, int from, int to, int goal);
  bool flyingStars_ = false;
};
