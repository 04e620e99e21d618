#pragma once
// The rules of the first level: four pairs already laid out, no clock, no combo, no way to
// lose. Each merged pair scores one star; the fourth ends the level with its settlement.
#include "engine/scene/Component.h"

class TutorialWindow;
class TutorialController;

class TutorialSceneManager : public engine::Component {
 public:
  static TutorialSceneManager* Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }
  static constexpr int kPairs = 4;

  engine::ComponentRef<TutorialWindow> tutorialWindow;
  engine::ComponentRef<TutorialController> tutorialController;
  int stageTarget = 0;
  int currTarget = 0;
  int currStar = 0;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Scores one merged pair (the tutorial's merge calls it).
  void Calculate();
  bool IsWon() const { return won_; }
  // The settlement has run to its end: the window has pushed the dialog after the win.
  bool IsOver() const { return over_; }
  // The pairs the laid-out items form: ids with exactly two items. Others are logged.
  int CompletePairs() const;

 private:
  void Win();
  engine::Routine Settlement();
  bool won_ = false;
  bool over_ = false;
  static inline engine::Handle<TutorialSceneManager> instance_;
};
