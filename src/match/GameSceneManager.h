#pragma once
// The rules of one level: pair count and time limit, the level-start boosters, the clock,
// scoring with the combo multiplier, and the three endings with their profile updates.
#include "engine/scene/Component.h"

class GameWindow;
class GameController;

enum class BoosterType : int32_t { Pioneer = 0, Consume = 1 };

class GameSceneManager : public engine::Component {
 public:
  static GameSceneManager* Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }

  engine::ComponentRef<GameWindow> gameWindow;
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
  void Calculate();
  void AddGameTime(float time, bool isShow);
  void UseBooster(int booster);
  bool IceTime();
  void Magnet();
  void GameWin();
  void GameOver();
  void GameFail();
  void ClearCombo() { currStarCombo = 1; }
  // The time-up dialog's revive: 60 more seconds and play again.
  void Revive();

  // Play may only be set going again while the level is not over (a revive clears that).
  void SetGoing(bool going);
  bool IsLevelOver() const { return levelOver_; }
  bool IsWon() const { return won_; }
  // A merge or tip has taken field items and has not scored yet.
  void BeginPendingScore() { ++pendingScores_; }
  int PendingScores() const { return pendingScores_; }
  bool IceRunning() const { return iceRoutine_.IsRunning(); }
  // The time correction that a win with these values adds (by the new stageCount).
  static int TimeCorrection(int newStageCount, float currTime, bool isPerfect);

 private:
  engine::Routine LevelStartRoutine();
  engine::Routine SettlementRoutine();
  engine::Routine IceRoutine();
  void WinSettlementProfile();
  void FailSettlementProfile();
  bool levelOver_ = false;
  bool timeUp_ = false;
  bool won_ = false;  // over by the clock: a revive may still follow
  int pendingScores_ = 0;
  engine::RoutineHandle iceRoutine_;
  static inline engine::Handle<GameSceneManager> instance_;
};
