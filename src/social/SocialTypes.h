#pragma once
// The people and teams the social screens pass around. Built fresh each time a screen is
// filled; only the tables hold them for good.
#include <string>

class Team;
class TeamMember;
class RankTeam;
class RankTeamMember;

enum class UserTag { Machine = 0, Player = 1, Leader = 2 };
enum class TeamType { Open = 0, Close = 1 };
enum class RankType { World = 0, Country = 1 };
enum class RankState { Players = 0, Teams = 1, Friends = 2 };

// "Open" or "Close", as the team info shows a type.
const char* TeamTypeName(TeamType t);

// One team as a list row shows it.
struct TeamInfo {
  std::string teamName, teamIcon, nationality, description;
  TeamType type = TeamType::Open;
  int joinLevel = 0, memberCount = 0, teamLevel = 0, teamStar = 0;
};

// One leaderboard row of a player.
struct RankPlayerData {
  int No = 0;
  std::string nationality, team, name;
  int level = 0;
};

// One leaderboard row of a team.
struct RankTeamData {
  int No = 0;
  std::string teamIcon, team;
  int level = 0;
  std::string nationality;
};

// One person as the social screens show it.
class UserInfo {
 public:
  std::string name, nationality, team;
  int level = 0, star = 0, helplife = 0;
  UserTag tag = UserTag::Machine;

  UserInfo() = default;
  // A mate of the team at index id, from its member row (short arrays read as none).
  UserInfo(const TeamMember& infor, int id);
  // The player, from the profile; helplife = answered periods of "teammate_answer", 0..5.
  explicit UserInfo(bool isSelf);

  // Writes this person into the team's column of the member row and saves the row.
  void SetTeamMember(TeamMember& data, int teamId) const;
  // Population: the level is the row's own level scaled by the coefficient; stars untouched.
  void SetTeamMember(TeamMember& data, int teamId, float coefficient) const;
  // memberLevel of TeamMember row id times the coefficient (single precision), truncated.
  static int GetLevel(int id, float coefficient);
  // Only the name is stored for a ranked team's member; the coefficient is not used.
  void SetRankTeamMember(RankTeamMember& data, int teamId, float coefficient) const;
};
