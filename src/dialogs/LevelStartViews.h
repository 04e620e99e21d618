#pragma once
// The level start dialog (level number, the magnet and the extra time for the coming level,
// play) and the booster supply dialog that sells a pack of 3 of one booster for coins.
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/Booster.h"
#include "ui/BounceInOutView.h"

class DengjiView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> closeBtn, playBtn, booster1Btn, booster2Btn;
  engine::ComponentRef<Booster> booster1, booster2;
  engine::ComponentRef<engine::Text> title, lock1Txt, lock2Txt;
  engine::ObjectRef lock1, lock2;
  std::function<void()> playCallback;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void OnResume(const ContextPtr& context) override;

  void RefreshInfo();
  void SelectBooster1();
  void SelectBooster2();
  void PlayGame();
  void Close();

 private:
  void Select(int id);
};

class BoosterSupplyView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> closeBtn, buyBtn;
  engine::ComponentRef<engine::Text> title, desc, priceTxt;
  engine::ComponentRef<engine::Image> booster;
  int id = 0;
  int price = 0;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;

  void Init(int id);
  void Buy();
  void GetBooster(int id);
  void Close();
  // Whether opening this dialog stopped the level clock (only then does Close restart it).
  bool PausedLevel() const { return pausedLevel_; }

 private:
  bool pausedLevel_ = false;
  bool sellable_ = false;
};
