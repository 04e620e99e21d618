#pragma once
// The first level's screen: level and stars, pause, the two in-level boosters behind their
// unlock rule, the pointing hand that shows the one move, the star flights, the ribbons and the
// dialog after the win. It stands in for the match HUD (no clock, no combo, no resets).
#include <glm/glm.hpp>

#include <any>
#include <array>

#include "frame/ZQEventHandler.h"
#include "match/MatchHud.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class Booster;

class TutorialWindow : public MatchHud {
 public:
  static TutorialWindow* Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }

  engine::ComponentRef<engine::Button> pauseBtn, boosterBtn1, boosterBtn2;
  engine::ComponentRef<engine::Text> levelTxt, starTxt, lock1Txt, lock2Txt;
  engine::ObjectRef boosterLock1, boosterLock2;
  engine::ComponentRef<Booster> booster1, booster2;
  engine::ObjectRef starIcon, mergePoint, hand, leftRibbon, rightRibbon;
  std::array<glm::vec3, 3> comboStarPath{};
  int star = 0;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Init() override;
  void OnGamePrepare();
  void RefreshStar(int count);
  void OnGameWin() override;
  // The win's ribbons, at the window's two edges.
  void PlayRibbons();
  // The first lift: the hand goes for the rest of the level.
  void HideHand();
  bool HandHidden() const { return handHidden_; }
  bool WinViewPushed() const { return winPushed_; }

  void Pause();
  void UseBooster1();
  void UseBooster2();
  void ShowShop(const std::any& data);

  // The match HUD's calls that have no part in the tutorial (no clock, no time-up, no loss).
  void OnGamePrepare(int) override { OnGamePrepare(); }
  void RefreshTime(int) override {}
  void OnAddTime(int, bool) override {}
  void RefreshStar(int count, int) override { RefreshStar(count); }
  void RefreshStopBtnState(bool) override {}
  void TimeSettlement(int, float) override {}
  void OnGameOver() override {}
  void OnGameFail() override {}

 private:
  engine::Routine StarFlight(int n, std::array<glm::vec3, 3> path);
  void StarArrived();
  glm::vec3 PosOf(const engine::ObjectRef& r) const;
  VERodo::ZQEventHandler shopHandler_;
  bool handHidden_ = false;
  bool winPushed_ = false;
  static inline engine::Handle<TutorialWindow> instance_;
};
