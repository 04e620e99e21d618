#pragma once
// The population passes: marker rows of the team tables become generated teams with their
// members, once; the last row of each table is never filled (a created team's slot).
#include <string>

class Team;
class TeamMember;
class RankTeam;
class RankTeamMember;

class TeamPopulation {
 public:
  // Fills every Team row still marked (type -1) but the last, with one level coefficient
  // 1.0..3.0 for the pass; all writes go to the disk as one burst. Returns the teams filled.
  static int GenerateTeamData();
  static void FillTeamData(Team& team);
  static void GenerateTeamMember(Team& team, TeamMember& member, float coefficient);

  // The ranked pool: every RankTeam row still named "0" but the last gets a name, an icon, a
  // member count and a country (half of them the player's); its members get names. Returns
  // the teams filled. The leaderboards build their top lists after it.
  static int GenerateRankTeamData();
  static void FillTeamData(RankTeam& team);
  static void GenerateTeamMember(RankTeam& team, RankTeamMember& member, float coefficient);
};
