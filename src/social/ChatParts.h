#pragma once
// The team chat (mates' asks for lives with a help button, the player's own ask with its
// answer bar) and the gifts on the lives page that the answers become.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "home/HomeWindow.h"
#include "social/SocialTypes.h"

class ClaimTimerObject;
class Team;

class SelfLivesNews : public engine::Component {
 public:
  engine::ComponentRef<engine::Text> nameTxt;
  engine::ComponentRef<engine::Image> liveReceivedProgress;
  std::function<void(const UserInfo&)> onfinish;
  UserInfo infor;

  void VisitFields(engine::FieldVisitor& v) override;
  virtual void Init(const UserInfo& info, std::function<void(const UserInfo&)> finish);
  void DoProgress();
  // The bar at answers of 5 (the player's own ask follows the answer timer while shown).
  void SetAnswers(int answers);
  float Fill() const;

 protected:
  void SetFill(float f);
  void Finish();
};

class UserLivesNews : public SelfLivesNews {
 public:
  engine::ComponentRef<engine::Button> helpBtn;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init(const UserInfo& info, std::function<void(const UserInfo&)> finish) override;
  void Help();
  void SetUserData(const UserInfo& info);
};

class ChatPart : public engine::Component {
 public:
  static constexpr int kMaxAsks = 3;
  static constexpr int kAnswers = 5;

  engine::ObjectRef container;
  engine::ComponentRef<engine::Text> teamNameTxt, onlineTxt, askTimeTxt;
  engine::ComponentRef<engine::Image> teamIcon;
  engine::ComponentRef<engine::Button> askLiveBtn;
  engine::ComponentRef<engine::ScrollRect> scroll;
  Team* data = nullptr;
  std::vector<UserInfo> asksList = [] {
    std::vector<UserInfo> v;
    v.reserve(kMaxAsks);
    return v;
  }();
  std::function<void(const UserInfo&)> helpFinsh;
  ClaimTimerObject* askLive = nullptr;

  // The profile's askLives flag: the player's own ask is shown.
  static bool isHelp();
  static void SetIsHelp(bool v);

  void VisitFields(engine::FieldVisitor& v) override;
  void Update() override { RefreshTime(); }

  void Init();
  void LoadTeamInfo();
  void GenergateUserNews(const UserInfo& info);
  void GenergateSelfNews();
  void AskLive();
  void GetLives();
  void SetAskLiveData(const std::string& name, int id);
  void RefreshTime();
  void ResetAskList();

 private:
  SelfLivesNews* SelfRow() const;
  int laidOut_ = -1;
};

class GiveLivesDetail : public engine::Component {
 public:
  engine::ComponentRef<engine::Text> nameTxt;
  engine::ComponentRef<engine::Button> getBtn;
  int id = 0;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init(int id);
  void Claim();
};

class GiveLivesView : public LivesExchangeView {
 public:
  engine::ObjectRef container;
  engine::ComponentRef<engine::Button> getLivesBtn;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init() override;
  void LoadData();
  void GetLives();
  // After a claim: rows stacked again, the button back when no gift is left.
  void Relayout();
};

namespace social {
// Answers of the ask that are due (answer i once i + 1 answer periods have passed) move from
// the queue to the gifts; returns how many moved.
int CollectDueAnswers();
// A gift id no other gift of this run has had.
int NextGiftId();
}  // namespace social
