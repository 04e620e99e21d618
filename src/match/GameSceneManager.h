#pragma once
// The rules of one level: pair count and time limit, the level-start boosters, the clock,
// scoring with the combo multiplier, and the three endings with their profile updates.
#include "engine/scene/Component.h"

class MatchHud;
class GameController;
class GameSceneManager;

enum class BoosterType : int32_t { Pioneer = 0, Consume = 1 };

// A merge that has taken its pair off the field and not scored yet: the clock cannot run out
// and the level cannot be won under it. Calculate spends it; one dropped unspent (its merge
// never finished) stops counting, so the clock is not held for ever.
class PendingScore {
 public:
  PendingScore() = default;
  PendingScore(PendingScore&& o) noexcept : owner_(o.owner_) { o.owner_.Reset(); }
  PendingScore& operator=(PendingScore&& o) noexcept;
  PendingScore(const PendingScore&) = delete;
  PendingScore& operator=(const PendingScore&) = delete;
  ~PendingScore() { Release(); }

 private:
  friend class GameSceneManager;
  void Release();
  engine::Handle<GameSceneManager> owner_;
};

class GameSceneManager : public engine::Component {
 public:
  static GameSceneManager* Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }

  engine::ComponentRef<MatchHud> gameWindow;
  engine::ComponentRef<GameController> gameController;
  bool isGoing = false;
  bool isPerfect = false;
  int stageTarget = 0;
  int stageTime = 0;
  int currTarget = 0;
  float currTime = 0;
  int currStar = 0;
  int currStarCombo = 1;
  int starReward = 1;
  int interstitialTimes = 1;
  bool isfinishReward = false;
  bool isUsingTip = false;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void GamePrepare();
  void LoadData(int level);
  int GetGameTime(int level);
  int GetStdTime(int level);
  void GameStart();
  // Scores one merged pair and spends the merge's pending score.
  void Calculate(PendingScore score = {});
  void AddGameTime(float time, bool isShow);
  void UseBooster(int booster);
  bool IceTime();
  void Magnet();
  void GameWin();
  void GameOver();
  void GameFail();
  // The level cannot be played (no items on the field): it ends unplayed and the player goes home.
  void FailedStart();
  void ClearCombo() { currStarCombo = 1; }
  // The time-up dialog's revive: 60 more seconds and play again.
  void Revive();

  // Play may only be set going again while the level is not over (a revive clears that).
  void SetGoing(bool going);
  bool IsLevelOver() const { return levelOver_; }
  // Play is running: the clock counts, touches and the HUD's buttons act.
  bool IsPlaying() const { return isGoing && !levelOver_; }
  bool IsWon() const { return won_; }
  // Over by the clock, with the time-up dialog still deciding (revive or loss).
  bool IsTimeUp() const { return timeUp_; }
  // A merge or tip has taken field items and has not scored yet: hand the token to Calculate.
  [[nodiscard]] PendingScore BeginPendingScore();
  int PendingScores() const { return pendingScores_; }
  bool IceRunning() const { return iceRoutine_.IsRunning(); }
  // The time correction that a win with these values adds (by the new stageCount).
  static int TimeCorrection(int newStageCount, float currTime, bool isPerfect);

 private:
  friend class PendingScore;
  engine::Routine LevelStartRoutine();
  engine::Routine SettlementRoutine();
  engine::Routine IceRoutine();
  void WinSettlementProfile();
  void FailSettlementProfile();
  // The HUD given in the scene, else the one that registered itself.
  MatchHud* Hud() const;
  bool levelOver_ = false;
  bool timeUp_ = false;  // over by the clock: a revive may still follow
  bool won_ = false;
  int pendingScores_ = 0;
  engine::RoutineHandle iceRoutine_;
  static inline engine::Handle<GameSceneManager> instance_;
};
