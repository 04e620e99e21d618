#pragma once
// Totals over a generated team's members.
#include <string>

class SocialInfoSpawnUtils {
 public:
  // Sum of every member row's level in the team's column; 0 (logged) for an unknown team.
  static int GetTeamLevel(const std::string& teamName);
  // Stars of the first member - 1 rows grown over the season's hours, plus the player's team
  // stars; 0 (logged) for an unknown team.
  static int GetTeamStar(const std::string& teamName);
};
