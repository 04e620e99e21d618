#pragma once
// The level and star chests' dialog (a random draw of coins and boosters), the piggy bank's
// dialog and its filling after a won level.
#include <array>
#include <functional>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BounceInOutView.h"

namespace engine {
class SkeletonAnimation;
}

enum class GiftType { Tips = 0, Ice = 1, Magnet = 2, Timer = 3, Coin = 4 };

class Reward {
 public:
  int count = 0;
  int type = int(GiftType::Coin);
  Reward() = default;
  Reward(GiftType type, int count) : count(count), type(int(type)) {}
  // A booster id; anything outside 0..3 is coins.
  Reward(int id, int count) : count(count), type(id >= 0 && id <= 3 ? id : int(GiftType::Coin)) {}
};

// One reward's widgets: its label, icon and group.
class RewardUI {
 public:
  engine::Handle<engine::Text> context;
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::GameObject> group;
  // From a group object with the children "icon" and "context".
  static RewardUI From(engine::GameObject* group);
};

// Chest table rows as plain data (the tables decide only when a chest opens).
class LevelChest {
 public:
  int maxCount = 0;
  std::vector<Reward> rewards;
};
class StarChest {
 public:
  int maxCount = 0;
  std::vector<Reward> rewards;
};

namespace chest {
// Unlocked booster kinds at stage count s: the first test strictly greater, the others not.
int GetUnlockGift(int stageCount);
// The sprite of a booster type ("Sprite/Tips" ... "Sprite/Timer"), "" for another type.
std::string GiftSprite(int type);
}  // namespace chest

class BaoxiangClaimView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Text> coinTxt;
  engine::ComponentRef<engine::Button> openBtn, claimBtn;
  engine::ObjectRef light, chest, rewardGroup;
  std::vector<engine::ObjectRef> giftUIs;  // rewards 1 and 2
  float lightLocalY = -40;  // where the glow settles under the rewards
  std::array<Reward, 3> rewards{};

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;

  void Init(const ContextPtr& context);
  void Draw();
  void Open();
  void InitReward();
  void Claim();
  void GetGift(int type, int count);
  void Close();
  bool IsStar() const { return isStar_; }
  bool Opened() const { return opened_; }

 private:
  static engine::Routine FadeIn(engine::Handle<BaoxiangClaimView> self);
  ContextPtr context_;
  bool isStar_ = false;
  bool opened_ = false;
};

class PigView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> closeBtn, buyBtn;
  engine::ComponentRef<engine::Image> coinProgress;
  engine::ComponentRef<engine::Text> currCoinTxt;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void OnPause(const ContextPtr& context) override;
  void OnResume(const ContextPtr& context) override;
  void Refresh();
  void Buy();
  void Close();
  // count / max in 0..1; 0 when max is not positive.
  static float Fill(int count, int max);
};

class ShowPigView : public BaseView {
 public:
  engine::ComponentRef<engine::Text> coinTxt;
  engine::ObjectRef coinView;
  engine::ComponentRef<engine::SkeletonAnimation> pig;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;

  // What the counter shows at step i (1..5) of a filling from own by p towards max.
  static int StepCount(int own, int p, int max, int i);

 private:
  static engine::Routine Filling(engine::Handle<ShowPigView> self, int own, int p, int max);
  static engine::Routine CloseLater(engine::Handle<ShowPigView> self, float seconds);
  void CloseSelf();
  ContextPtr context_;
  bool closed_ = false;
};
