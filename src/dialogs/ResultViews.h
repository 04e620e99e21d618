#pragma once
// The dialogs after a level: the star settlement with its multiplier needle, the item
// collection (progress, full collection, the pack of new item types), level clear, time up
// with the revive, level lost and pause.
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BounceInOutView.h"

class SettlementView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> claimBtn, triClaimBtn;
  engine::ComponentRef<engine::Text> AdsRateTxt, title;
  engine::ObjectRef point;  // the needle
  int star = 0;
  int rate = 1;
  int adsCount = 0;
  engine::Tween tweener;

  // The multiplier under the needle at local x.
  static int RateAt(float x);

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void OnPause(const ContextPtr& context) override;
  void OnResume(const ContextPtr& context) override;

  void Claim();
  void StopMove();
  void TriClaim();
  void Close();
  bool Paid() const { return paid_; }

 private:
  void StartNeedle();
  void ScheduleReveal();
  engine::Routine RateRoutine();
  engine::Routine CountUp(int from, int to);
  bool paid_ = false;
  bool done_ = false;
  double revealAt_ = 0;
  engine::Tween reveal_;
};

// The collection progress and level clear; isEnough hides the progress group (after a pack).
class LevelClearView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> nextBtn, homeBtn, mustHomeBtn;
  engine::ComponentRef<engine::Text> title, energyTxt;
  engine::ComponentRef<engine::Image> energyProgress;
  engine::ObjectRef titleGroup;
  bool isEnough = false;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;

  void GoHome();
  void GoNext();
};

class PointFullView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Text> energyTxt;
  engine::ComponentRef<engine::Image> energyProgress;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void OnPause(const ContextPtr& context) override;
  void OnResume(const ContextPtr& context) override;
  void Sure();

 private:
  bool sure_ = false;
};

// A slot of the item pack: a 3D display of one item type that turns slowly.
class Pack : public engine::Component {
 public:
  int id = -1;
  void Init(int id, bool isTurn);
  void Update() override;
  void OnDisable() override;
  void OnEnable() override;
  engine::GameObject* Display() const { return display_.Get(); }

 private:
  void Place();
  engine::Handle<engine::GameObject> display_;
  float turned_ = 0;
  bool isTurn_ = false;
  float scale_ = 1;
};

class OpenPackView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> OkBtn;
  engine::ObjectRef packPoint;
  engine::ObjectRef window;  // the see-through area over the slots (the items are 3D)
  std::vector<engine::ObjectRef> packItems;
  int unlock = 0;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void Sure();
  void Update() override;
  const std::vector<int>& Unlocked() const { return unlocked_; }

 private:
  std::vector<int> unlocked_;
  engine::Handle<engine::GameObject> backdrop_;  // hides the level's field behind the window
};

class FailView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> replayBtn, homeBtn;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void ReplayGame();
  void GoHome();
};

class TimeIsUpView : public BounceInOutView {
 public:
  static constexpr int kRevivePrice = 100;
  static constexpr int kCoinReward = 10;

  engine::ComponentRef<engine::Button> closeBtn, reviveBtn, videoBtn, getCoinBtn;
  engine::ObjectRef freeTag, bottomArea, coinIcon;
  std::string moneyPrefab = "Prefab/UI/Coin";  // the coin icon template of the fly effect
  engine::ComponentRef<engine::Text> coinTxt, videoTxt;
  bool isFree = false;
  int adsCount = 0;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  // Back from the shop the revive was short for: the balance may have grown.
  void OnResume(const ContextPtr& context) override;
  void Close();
  void Revive();
  void FreeRevive();
  void GetCoin();

 private:
  engine::Routine CountCoins(int from, int to);
  void RefreshCoinButton();
  std::function<void()> revive_;
  engine::Handle<engine::GameObject> coinTemplate_;
  bool closed_ = false;
};

class ZantingView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> closeBtn, replayBtn, homeBtn;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void Close();
  void ReplayGame();
  void GoHome();
};
