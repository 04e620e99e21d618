#pragma once
// The team page of the home screen: locked (tip) or offline (error) panels, the join list and
// create form outside a team, the chat and the member list inside one, and the two dialogs
// (team info with leaving, the icon picker).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "home/HomeWindow.h"
#include "social/SocialTypes.h"
#include "ui/BounceInOutView.h"

class ChatPart;
class Team;

// Shown while the page is locked; no behaviour of its own.
class TeamTipView : public engine::Component {};

class TeamInfoDetail : public engine::Component {
 public:
  TeamInfo data;
  engine::ComponentRef<engine::Text> teamNameTxt, teamMemberTxt;
  engine::ComponentRef<engine::Image> teamIcon;
  engine::ComponentRef<engine::Button> joinBtn;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init(const TeamInfo& info);
  void Join();
};

class TeamJoinPart : public engine::Component {
 public:
  engine::ObjectRef container;
  void VisitFields(engine::FieldVisitor& v) override { v.Field("container", container); }
  void Init();
};

class TeamsCreatePart : public engine::Component {
 public:
  static constexpr int kMaxNameLength = 20;
  static constexpr int kMaxDescLength = 80;

  engine::ComponentRef<engine::InputField> teamName, teamDesc;
  engine::ComponentRef<engine::Image> teamIcon;
  engine::ComponentRef<engine::Button> browseIconBtn, createBtn, typeBtn;
  std::vector<engine::ObjectRef> changeBtns;
  engine::ComponentRef<engine::Text> teamTypeTxt, teamLevelTxt, coinNote;
  engine::ObjectRef teamInfo;
  std::string IconName = "1";
  bool isOpen = false;
  std::vector<std::string> teamTypes{"Open", "Close"};
  int teamLevel = 0;

  void VisitFields(engine::FieldVisitor& v) override;
  void Init();
  void UpdateTeamType();
  void UpdateToast();
  void BrowseTeamIcon();
  void CreateTeam();
  static int GetTeamType(const std::string& type) { return type == "Open" ? 0 : 1; }
  // Why a typed name or description cannot found a team (empty when it can).
  static std::string CheckTeamName(const std::string& name);
  static std::string CheckTeamDesc(const std::string& desc);
};

class NotTeamParts : public engine::Component {
 public:
  engine::ComponentRef<engine::Button> joinTeamBtn, createTeamBtn;
  engine::ComponentRef<TeamsCreatePart> teamsCreatePart;
  engine::ComponentRef<TeamJoinPart> teamJoinPart;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init();
  void TurnJoinTeam();
  void TurnCreateTeam();
};

class TeamMemberInfoDetail : public engine::Component {
 public:
  engine::ComponentRef<engine::Text> NoTxt, nameTxt, levelTxt;
  engine::ComponentRef<engine::Image> bg;
  std::string playerBg = "Sprite/button_yellow";
  UserInfo info;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init(const UserInfo& info, int id);

 private:
  std::string normalBg_;
};

class MyTeamPart : public engine::Component {
 public:
  engine::ComponentRef<engine::Text> teamNameTxt, teamMemTxt;
  engine::ComponentRef<engine::Image> teamIcon;
  engine::ComponentRef<engine::Button> teamInfoBtn;
  engine::ObjectRef container;
  Team* data = nullptr;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init();
  void LoadTeamInfo();
  void LoadMemberInfo();
  void ShowTeamInfo();
};

class HasTeamParts : public engine::Component {
 public:
  engine::ComponentRef<engine::Button> myTeamBtn, chatBtn;
  engine::ComponentRef<ChatPart> chatPart;
  engine::ComponentRef<MyTeamPart> myTeamPart;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init();
  void TurnChat();
  void TurnMyTeam();
};

class TeamsView : public engine::Component {
 public:
  engine::ComponentRef<HasTeamParts> hasTeamParts;
  engine::ComponentRef<NotTeamParts> notTeamParts;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init();
  // The team population (once per marker row).
  static void GenerateTeamData();
};

class TeamGroupManager : public SocialPage {
 public:
  engine::ComponentRef<TeamTipView> teamTipView;
  engine::ComponentRef<TeamsView> teamsView;
  engine::ObjectRef errorView;
  engine::ComponentRef<engine::Button> nickBtn;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init() override;
  void InputNickName();
  // The page of the live home screen, or nullptr.
  static TeamGroupManager* Current();
  // Rebuilds the live page (after a join, a create, a leave).
  static void Rebuild();
};

class TeamIconBtn : public engine::Component {
 public:
  std::string iconName;
  engine::ComponentRef<engine::Image> icon;
  engine::ComponentRef<engine::Button> selectBtn;
  std::function<void()> selectCallback;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init(int id, std::function<void()> callback);
  void SelectIcon();
};

class TeamIconView : public BounceInOutView {
 public:
  static constexpr int kIconCount = 50;
  static inline std::string iconName = "1";
  engine::ComponentRef<engine::Button> closeBtn;
  engine::ObjectRef container;
  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void Init();
  void Close();
};

class TeamInfoView : public BounceInOutView {
 public:
  engine::ComponentRef<engine::Button> closeBtn, leaveBtn;
  engine::ComponentRef<engine::Text> teamNameTxt, teamDescTxt, teamMemberTxt, teamLevelTxt, teamRequiredTxt, teamTypeTxt;
  engine::ComponentRef<engine::Image> teamIcon;
  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnter(const ContextPtr& context) override;
  void OnExit(const ContextPtr& context) override;
  void Init(const Team& team);
  void Close();
  void LeaveTeam();
  // The member levels of rows 0 .. member - 1 in the team's column.
  static int GetTeamLevel(const Team& team);

 private:
  std::string teamName_;
};

namespace social {
// Rows the page must lay out itself: each child of the container one row height lower, and
// the container as tall as its rows.
void StackRows(engine::GameObject* container, float rowHeight, float gap = 0);
// A pooled row under the container at its own size (a return to the pool keeps the world
// scale it had, so the local scale is set back); nullptr without a pool.
engine::GameObject* TakeRow(const std::string& path, engine::GameObject* container);
// A button switched on or off, looking it (greyed when off).
void SetInteractable(engine::Button* b, bool on);
// Every child of the container back to its pool.
void ReturnRows(engine::GameObject* container);
// The player has no name yet: the nickname dialog first, then then.
bool AskNameFirst(std::function<void()> then);
}  // namespace social
