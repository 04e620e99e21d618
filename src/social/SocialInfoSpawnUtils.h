#pragma once
// Every generated participant of the social screens: names, countries, rows of the team and
// player leaderboards, and the totals over a generated team's members. All draws come from
// the engine's generator, in the order of the fields they fill.
#include <string>
#include <vector>

#include "social/SocialTypes.h"

class SocialInfoSpawnUtils {
 public:
  // Country numbers handed out by non-repeating draws since the last ResetRepeat.
  static inline std::vector<int> selectNationality = [] {
    std::vector<int> v;
    v.reserve(20);
    return v;
  }();

  static std::string GenerateName();
  static std::string GenerateTeam();
  // A country number 1..50 as text; without repeats, one not handed out since ResetRepeat.
  static std::string GenerateNationality(bool canRepeat);
  static void ResetRepeat();

  static UserInfo GenerateUserInfo(const Team& data);
  static UserInfo GenerateUserInfo(const RankTeam& data);
  static UserInfo GenerateUserInfo();
  static RankPlayerData GenerateWorldRankInfo(int NO, int level, bool canRepeatNation);
  static RankPlayerData GenerateCountryRankInfo(int NO, int level, const std::string& nationality);
  static RankPlayerData GenerateCountryRankTopInfo(int id, const std::string& nationality);
  // The tenth world player's level minus No x (30 + r(-5..4)).
  static int GetPlayerRankCountryLevel(int No);
  static RankTeamData GenerateRankTeamInfo(int NO, int level);
  static RankTeamData GenerateCountryRankTeamInfo(int NO);
  // The tenth world team's level minus NO x (300 + r(-50..49)).
  static int GetTeamRankCountryTopLevel(int NO);
  static TeamInfo GenerateStarTeamInfo();

  // Sum of every member row's level in the team's column; 0 (logged) for an unknown team.
  static int GetTeamLevel(const std::string& teamName);
  // Stars of the first member - 1 rows grown over the season's hours, plus the player's team
  // stars; 0 (logged) for an unknown team.
  static int GetTeamStar(const std::string& teamName);
};
