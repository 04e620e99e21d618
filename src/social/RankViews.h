#pragma once
// The leaderboards page: players, teams and friends tabs; world and country lists of the top
// ten with the player's own row between generated neighbours.
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "home/HomeWindow.h"
#include "social/SocialInfoSpawnUtils.h"

class RankPlayerDetail : public engine::Component {
 public:
  RankPlayerData data;
  engine::ComponentRef<engine::Text> NoTxt, teamTxt, nameTxt, levelTxt;
  engine::ComponentRef<engine::Image> nationalIcon;
  engine::ObjectRef NoIcon;  // present on the medal rows
  void VisitFields(engine::FieldVisitor& v) override;
  void Init(const RankPlayerData& d);
  void ViewTeam() {}
};

class RankTeamDetail : public engine::Component {
 public:
  RankTeamData data;
  engine::ComponentRef<engine::Text> NoTxt, teamTxt, levelTxt;
  engine::ComponentRef<engine::Image> teamIcon;
  engine::ObjectRef NoIcon;
  void VisitFields(engine::FieldVisitor& v) override;
  void Init(const RankTeamData& d);
  void ViewTeam() {}
};

// What both list parts share: the rows, the separator, the scroll view and the switch.
class RankPartBase : public engine::Component {
 public:
  std::vector<engine::ObjectRef> topDetails, selfDetails;
  engine::ObjectRef topLine;
  engine::ComponentRef<engine::ScrollRect> scrollRect;
  engine::ComponentRef<engine::Button> worldBtn, countryBtn;
  engine::ObjectRef worldOn, countryOn;  // the switch's selected looks
  RankType type = RankType::World;

  void VisitFields(engine::FieldVisitor& v) override;
  void ChangeType(bool isWorld);
  virtual void Init(RankType type) = 0;

 protected:
  void Wire();
  void Layout(int selfShown);
};

class RankPlayerPart : public RankPartBase {
 public:
  std::vector<RankPlayerData> topDatas, selfParts;

  void Init(RankType type) override;
  std::vector<RankPlayerData> GetWorldTops();
  std::vector<RankPlayerData> GetCountryTops();
  std::vector<RankPlayerData> GetSelfWorldParts();
  std::vector<RankPlayerData> GetSelfCountryParts();
  RankPlayerData GetSelfData();
  static int GetNo(int level);
  static void SetRankWorldPlayerData(const RankPlayerData& d);
  static RankPlayerData GetRankWorldPlayerData(int id);
  static void SetRankCountryPlayerData(const RankPlayerData& d);
  static RankPlayerData GetRankCountryPlayerData(int id);
};

class RankTeamPart : public RankPartBase {
 public:
  std::vector<RankTeamData> topDatas, selfParts;

  void Init(RankType type) override;
  static std::vector<RankTeamData> GetWorldTops();
  static std::vector<RankTeamData> GetCountryTops();
  std::vector<RankTeamData> GetSelfWorldParts();
  std::vector<RankTeamData> GetSelfCountryParts();
  static RankTeamData GenerateWorldRankTopInfo(int id, int offset);
  RankTeamData GetSelfTeamData();
  static int GetNo(int level);
  static void SetRankWorldTeamData(const RankTeamData& d);
  static RankTeamData GetRankWorldTeamData(int id);
  static void SetRankCountryTeamData(const RankTeamData& d);
  static RankTeamData GetRankCountryTeamData(int id);
};

class RankView : public engine::Component {
 public:
  RankState currState = RankState::Players;
  engine::ComponentRef<RankPlayerPart> playerPart;
  engine::ComponentRef<RankTeamPart> teamPart;
  engine::ObjectRef friendsPart;
  engine::ComponentRef<engine::Button> playersBtn, teamsBtn, friendsBtn;
  engine::ObjectRef playersOn, teamsOn, friendsOn;  // the tabs' selected looks

  void VisitFields(engine::FieldVisitor& v) override;
  void Init();
  void ChangeState(int state);
  // The ranked teams and, built from them, the stored world and country top teams.
  static void GenerateRankTeamData();
};

class RankGroupManager : public SocialPage {
 public:
  engine::ObjectRef errorView;
  engine::ComponentRef<RankView> rankView;
  // The panel's message and its nickname button (shown only when the name is missing).
  engine::ComponentRef<engine::Text> errorTxt;
  engine::ComponentRef<engine::Button> nickBtn;

  void VisitFields(engine::FieldVisitor& v) override;
  void Init() override;
  void InputNickName();
};

namespace tournament {
// The own rank numbers: never above the top ten's numbers plus the three rows above.
constexpr int kLowestOwnNo = 14;
}  // namespace tournament
