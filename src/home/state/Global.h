#pragma once
// State that lives between screens: the pre-level booster choice, the weekly season, the
// daily refresh, derived flags for the home and social screens, and the scene changes.
// Sits on the framework root for the whole run; most members are static.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class ClaimTimerObject;

enum class TeamTournamentState { TeamTournamenting = 0, TeamTournamentEnd = 1, TeamChesting = 2, TeamChestEnd = 3 };

struct GetLiveInfo {
  int userID = 0;
  std::string name;
};

struct GiveLivesInfo {
  std::string name;
  int id = 0;
  int userID = 0;
};

class Global : public engine::Component {
 public:
  static constexpr int seasonPeriod = 345600;     // tournament phase, 4 days
  static constexpr int seasonEndPeriod = 259200;  // break, 3 days
  static constexpr int kWholeSeason = 604800;

  static inline bool usePioneerBooster1 = false;  // magnet chosen for the next level
  static inline bool usePioneerBooster2 = false;  // extra time chosen for the next level
  static inline TeamTournamentState teamState = TeamTournamentState::TeamTournamenting;
  static inline int getStar = 0;
  static inline int currStar = 0;
  static inline int currCoin = 0;
  static inline ClaimTimerObject* unlimitLifeTime = nullptr;
  static inline std::vector<GiveLivesInfo> giveLives;
  static inline std::deque<GetLiveInfo> giveLivesName;

  ClaimTimerObject* seasonDuringTime = nullptr;  // "startournament2"
  ClaimTimerObject* seasonFinishTime = nullptr;  // "startournament1"

  // A season change refreshes the home screen's play page (through the game's hooks).
  static void RefreshHomePlayView();

  static Global* Instance();

  // Derived state, computed on every read.
  static bool IsUnlimitLife();
  static bool IsJoinTeam();
  static bool IsTeamChestFull();
  static bool IsGetStarTournament();
  static void SetIsGetStarTournament(bool v);
  static bool IsGetTeamTournament();
  static void SetIsGetTeamTournament(bool v);
  static bool IsGetTeamChest();
  static void SetIsGetTeamChest(bool v);
  static bool isSpecialOffer1();
  static void SetIsSpecialOffer1(bool v);
  static long long SeasonTime();
  static bool IsSeasonEnd();

  static void GoHomeScene(std::function<void()> callback = nullptr);
  static void GoGameScene(std::function<void()> callback = nullptr);
  static void GoTutorialScene(std::function<void()> callback = nullptr);

  static bool IsNetConnect();
  static bool IsWifi();
  static std::string GetNationality();
  static std::string GetFormatTime(int seconds);

  void InitSeason();
  void SeasonConver();
  void ResetSeason();
  void CheckDailyInfo();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Static state back to its process-start values (tests).
  static void ResetStatics();

 private:
  static inline engine::Handle<Global> instance_;
};
