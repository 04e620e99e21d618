/*
 * Declares the level screen as a MatchHud, so match code reports time, stars and results through
 * virtual calls. RefreshStar restarts the coroutine in combo_ and launches a StarFlight, whose
 * landings raise star one at a time. TimeSettlement sends its bonus stars through the same flight
 * along the second path, with Presentation running beside it.
 */
#pragma once
// The in-level screen: clock, level, stars with their flights, combo bar, pause, the two
// in-level boosters, the reset buttons, the end-of-level presentation and the dialogs after it.
#include <glm/glm.hpp>

#include <array>

#include "frame/ZQEventHandler.h"
#include "match/MatchHud.h"

namespace engine {
class Button;
class Text;
class Image;
}  // namespace engine
class Booster;

class GameWindow : public MatchHud {
 public:
  // Gives null once the window has been destroyed, so callers must test the result.
  static GameWindow* Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }

  engine::ComponentRef<engine::Button> pauseBtn, resetBtn, boosterBtn1, boosterBtn2, adsResetBtn;
  engine::ComponentRef<engine::Text> gameTimeTxt, levelTxt, starTxt, comboTxt, lock1Txt, lock2Txt;
  engine::ComponentRef<engine::Image> comboSlider;
  engine::ObjectRef comboGroup, boosterLock1, boosterLock2, iceIcon;
  engine::ComponentRef<Booster> booster1, booster2;
  engine::ObjectRef starIcon, timerIcon, mergePoint;
  engine::ObjectRef leftRibbon, RightRibbon;
  // Start, middle and end of each curve. StarFlight takes its path by value, so a later change
  // does not bend a flight already running.
  std::array<glm::vec3, 3> comboStarPath{}, timeStarPath{};
  int time = 0;
  // Raised as stars land, so it trails the awarded number while a flight is under way.
  int star = 0;
  int freeResetTimes = 1;
  int adsCount = 0;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Init() override;
  void OnGamePrepare(int time) override;
  void RefreshTime(int time) override;
  void OnAddTime(int delta, bool isShow) override;
  void RefreshStar(int count, int starCombo) override;
  void TimeSettlement(int star, float time) override;
  void OnGameWin() override;
  void OnGameOver() override;
  void OnGameFail() override;
  void RefreshStopBtnState(bool enable) override;
  void RefreshBtnState();
  void ShowWinView();

  void Pause();
  void ResetPos();
  void AdsResetPos();
  void UseBooster1();
  void UseBooster2();
  void ShowShop(const std::any& data);

  bool ComboRunning() const { return combo_.IsRunning(); }

 private:
  engine::Routine ComboWindow(int starCombo);
  engine::Routine StarFlight(int n, std::array<glm::vec3, 3> path);
  engine::Routine Presentation(float from, float duration);
  engine::Routine CountUp(int from, int to);
  void StarArrived(int k);
  void RatingStep();
  glm::vec3 PosOf(const engine::ObjectRef& r) const;
  VERodo::ZQEventHandler shopHandler_;
  // The current combo window, kept so that the next merge can stop it.
  engine::RoutineHandle combo_;
  static inline engine::Handle<GameWindow> instance_;
};
