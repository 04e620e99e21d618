#pragma once
// The leaderboards' Friends tab: the player's own card and a share button that pays the
// invitation reward once per installation.
#include "engine/core/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class FriendsPart : public engine::Component {
 public:
  engine::ComponentRef<engine::Button> shareBtn;
  engine::ComponentRef<engine::Text> rewardTxt, nameTxt, teamTxt, levelTxt;
  engine::ComponentRef<engine::Image> nationalIcon;
  int coin = 0;

  void VisitFields(engine::FieldVisitor& v) override;

  void Init();
  void LoadData();
  void Share();
  // The settings value "is_share": the reward has been paid.
  static bool IsShare();
  static void SetIsShare(bool v);
};
