#pragma once
// The team tournament (team standings and the team's members) and the team chest.
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "social/SocialInfoSpawnUtils.h"
#include "ui/BounceInOutView.h"

class ClaimTimerObject;
class Team;

// One team standings row.
class TeamTournametDetail : public engine::Component {
 public:
  engine::ComponentRef<engine::Text> No, teamTxt, rewardTxt, starTxt;
  engine::ComponentRef<engine::Image> teamIcon, bg;
  std::vector<std::string> bgIcons;  // [0] ordinary, [1] the player's team
  void VisitFields(engine::FieldVisitor& v) override;
  void Init(const TeamInfo& info, int id, int reward, bool own);
};

// One member standings row.
class TeamTournamentMemberDetail : public engine::Component {
 public:
  engine::ComponentRef<engine::Text> No, nameTxt, starTxt;
  engine::ComponentRef<engine::Image> bg;
  std::vector<std::string> bgIcons;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init(const UserInfo& info, int id);
};

// The team standings tab.
class TournamentPart : public engine::Component {
 public:
  static constexpr const char* kRowPath = "Prefab/UI/TeamTournametDetail";
  engine::ObjectRef container;
  // After Init: the own team's place (0-based, -1 without a team row) and its shown reward.
  int ownRank = -1;
  int ownReward = 0;

  void VisitFields(engine::FieldVisitor& v) override { v.Field("container", container); }
  void Init();
  static void SetTeamInfo(const TeamInfo& info, int id);
  static TeamInfo GetTeamInfo(int id);
};

// The members tab: the team's first member - 1 mates and the player, by season stars.
class TournamentMyTeamPart : public engine::Component {
 public:
  static constexpr const char* kRowPath = "Prefab/UI/TeamTournamentMemberDetail";
  engine::ObjectRef container;
  void VisitFields(engine::FieldVisitor& v) override { v.Field("container", container); }
  void Init();
};

class TeamTournamentView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> tournamentBtn, teamBtn, closeBtn, claimBtn;
  engine::ComponentRef<engine::Text> timeTxt;
  engine::ObjectRef timeGroup;
  engine::ComponentRef<TournamentPart> tournamentGroup;
  engine::ComponentRef<TournamentMyTeamPart> teamGroup;
  // The selected look of each tab button (a child shown while its tab is open).
  engine::ObjectRef tournamentOn, teamOn;
  ClaimTimerObject* seasonTime = nullptr;
  bool canClaim = false;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void Update() override;

  void Init(bool canClaim);
  void GotoTournament();
  void GotoMyTeam();
  void Claim();
  void Close();
  void RefreshTime();

 private:
  void ShowTab(bool tournament);
  long long openedSeason_ = 0;
  bool claimed_ = false;
};

// One chest member row: medals for the first three places, numbers below.
class TeamChestDetail : public engine::Component {
 public:
  engine::ComponentRef<engine::Text> NoTxt, nameTxt, starTxt;
  std::vector<std::string> tops;  // the three medal sprites
  engine::ComponentRef<engine::Image> top, bg;
  std::vector<std::string> bgIcons;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init(const UserInfo& info, int id);
};

class TeamChestView : public BounceInOutView {
 public:
  static constexpr const char* kRowPath = "Prefab/UI/TeamChestDetail";
  engine::ComponentRef<engine::Button> claimBtn, closeBtn;
  engine::ComponentRef<engine::Text> timeTxt, starTxt, teamTxt;
  engine::ComponentRef<engine::Image> teamIcon, starProgress;
  engine::ObjectRef container;
  ClaimTimerObject* sensonTime = nullptr;
  bool isOpen = false;
  bool isFull = false;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void Update() override;

  void Init(bool isOpen);
  void Claim();
  void Close();
  void RefreshTime();

 private:
  long long openedSeason_ = 0;
  bool claimed_ = false;
};

namespace tournament {
// The player's team row, or nullptr (logged once per name) for a name no team row has.
Team* PlayerTeam();
// A team's member count as a divisor: 0 (logged) when it is not positive.
int Members(const Team& team);
// The season stars of the team's mates (its first member - 1 member rows) and the player's,
// highest first, stable (the player after equal mates).
std::vector<UserInfo> TeamStandings(const Team& team, bool playerStarsFromTeam);
}  // namespace tournament
