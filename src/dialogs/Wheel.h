#pragma once
// A spinning prize wheel: cells made from a template, prizes (optionally shuffled) shown on
// them, a roll that lands the chosen prize under the pointer, and a pointer that ticks.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A wheel cell; a cell type shows the prize and plays its own effect.
class WheelControllerItem : public engine::Component {
 public:
  virtual void Init(const std::string& icon, int num);
  virtual void PlayParticle(std::function<void()> finishCallBack);
};

// A cell with an icon and a number.
class WheelPrizeCell : public WheelControllerItem {
 public:
  engine::ComponentRef<engine::Image> icon;
  engine::ComponentRef<engine::Text> numTxt;
  std::string shownIcon;
  int shownNum = 0;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init(const std::string& icon, int num) override;
  void PlayParticle(std::function<void()> finishCallBack) override;
};

class WheelController : public engine::Component {
 public:
  int cellCount = 12;
  bool isClockwise = true;
  bool isReward = true;
  bool isRan = false;
  float speedUpTime = 1;
  float speedDownTime = 6;
  engine::ObjectRef wheelPointerNode;
  bool wheelPointerDown = true;
  float wheelPointerStartAngle = 30;
  float wheelPointerAngle = 20;
  int rollCount = 6;
  engine::ObjectRef cellItemObj;
  std::vector<std::string> prizeTypeSprites;

  int pointPriceID = 0;
  std::vector<int> ranList;
  std::vector<WheelControllerItem*> wheelArray;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnDestroy() override;

  bool CreatWheelItemByCellCount();
  // False (and a log line) for bad values: no cells, lists shorter than the cells, a sprite
  // index out of range.
  bool Init(std::optional<std::vector<int>> prizeType = std::nullopt,
            std::optional<std::vector<int>> nums = std::nullopt);
  // False (and a log line, no spin) while rolling or for a prize the wheel does not have.
  bool StartRoll(int prizeID, std::function<void()> rollOver = nullptr);
  WheelControllerItem* GetWheelControllerItemByPrizeID(int prizeID);

  bool Rolling() const { return rolling_; }
  // The total turn of the last roll (degrees, before the landing offset) and that offset.
  int LastAngle() const { return lastAngle_; }
  int LastOffset() const { return lastOffset_; }
  int Ticks() const { return ticks_; }

 private:
  engine::Sequence roll_, pointer_;
  bool rolling_ = false;
  int lastAngle_ = 0, lastOffset_ = 0, ticks_ = 0;
};

// The wheel's template on its own (no screen uses the wheel): spins to a random prize, shows
// it, and spins again.
class WheelDemo : public engine::Component {
 public:
  engine::ComponentRef<WheelController> wheel;
  engine::ComponentRef<engine::Text> resultTxt;
  float pause = 1.5f;
  void VisitFields(engine::FieldVisitor& v) override;
  void Start() override;

 private:
  void Spin();
  std::vector<int> nums_;
};
