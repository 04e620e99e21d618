#pragma once
// Ordered member lists of a team from the transposed member table. The orders are stable
// (equal values keep table order); the values they set stay in memory.
#include <string>
#include <vector>

class TeamMember;

class TeamPartManager {
 public:
  // The player's level in row 49 first, then every row by level, highest first; count rows.
  static std::vector<TeamMember*> GetLevelMembers(const std::string& teamName, int count);
  // Stars grown over the season's hours (the last row: the player's), highest first.
  static std::vector<TeamMember*> GetStarMembers(const std::string& teamName, int count);
  // The first count rows in table order.
  static std::vector<TeamMember*> GetMembers(const std::string& teamName, int count);
};
