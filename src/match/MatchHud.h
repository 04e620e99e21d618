#pragma once
// What the level's rules and field ask of the screen above them: the game HUD implements it,
// and so can the tutorial's. The running HUD registers itself, so the match (and the shop's
// coin flight from the screen centre) reach it without knowing which one it is.
#include "engine/scene/Component.h"

class MatchHud : public engine::Component {
 public:
  // The HUD of the running level, or nullptr.
  static MatchHud* Current() { return current_.IsAlive() ? current_.Get() : nullptr; }

  bool isSettlementOver = false;    // the end-of-level presentation has finished
  bool isPioneerBoosterOver = true;  // false while the level start's extra time still has to run
  engine::ObjectRef centerPoint;    // the screen centre: added time and the shop's coins fly from it

  void Awake() override { current_ = this; }
  void OnDestroy() override {
    if (current_.Id() == Id()) current_.Reset();
  }

  virtual void Init() = 0;
  virtual void OnGamePrepare(int time) = 0;
  virtual void RefreshTime(int time) = 0;
  virtual void OnAddTime(int delta, bool isShow) = 0;
  virtual void RefreshStar(int count, int starCombo) = 0;
  virtual void RefreshStopBtnState(bool enable) = 0;
  virtual void TimeSettlement(int star, float time) = 0;
  virtual void OnGameWin() = 0;
  virtual void OnGameOver() = 0;
  virtual void OnGameFail() = 0;

 private:
  static inline engine::Handle<MatchHud> current_;
};
