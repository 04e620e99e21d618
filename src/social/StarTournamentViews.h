#pragma once
// The star tournament dialog: standings and the time left while the season runs; after it,
// the player's final rank and its reward to claim.
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "social/SocialInfoSpawnUtils.h"
#include "ui/BounceInOutView.h"

class ClaimTimerObject;

// One standings row: place, flag, name, stars and the reward of that place.
class StarTournamentDetail : public engine::Component {
 public:
  engine::ComponentRef<engine::Text> NoTxt, nameTxt, starTxt, rewardTxt;
  engine::ComponentRef<engine::Image> rewardIcon, nationality, bg;
  std::vector<std::string> bgIcons;  // [0] ordinary row, [1] the player's row

  void VisitFields(engine::FieldVisitor& v) override;
  void Init(const UserInfo& info, int id);
  void SetBg();
};

class StarTournamentClaimView : public BounceInOutView {
 public:
  static constexpr const char* kRowPath = "Prefab/UI/StarTournamentDetail";
  static constexpr float kRowHeight = 120;

  engine::ComponentRef<engine::Button> closeBtn, claimBtn;
  engine::ComponentRef<engine::Text> btnTxt, rankTxt, onlyRankTxt, rewardTxt, timeTxt;
  engine::ComponentRef<engine::Image> rewardImage;
  engine::ObjectRef timeGroup, rewardGroup, hasRewardGroup, notRewardGroup, container;
  int rewardCount = 0;
  int rank = 0;
  bool isEnd = false;
  ClaimTimerObject* seasonTime = nullptr;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void Update() override;

  void Init(bool isEnd);
  std::vector<UserInfo> LoadInfo();
  static int GetRank(const std::vector<UserInfo>& list);
  std::string GetReward(int rank);
  static void SetUserInfo(const UserInfo& info, int id);
  static UserInfo GetUserInfo(int id);
  void Claim();
  void Close();
  void RefreshTime();

 private:
  long long openedSeason_ = 0;
  bool claimed_ = false;
};
