#pragma once
// Teams the player can see and join; type -1 marks a row not generated yet.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define TEAM_COLUMNS(FIXED, STORED) \
  STORED(std::string, teamNames, TeamNames) \
  STORED(std::string, icon, Icon) \
  STORED(int, neededLevel, NeededLevel) \
  STORED(int, type, Type) \
  STORED(std::string, info, Info) \
  STORED(int, member, Member) \
  STORED(std::string, nationality, Nationality)

class Team {
  PAIRFALL_RECORD(Team, int, TEAM_COLUMNS)
  // Rules a refresh or import must keep (the bundle check uses them too).
  static bool ValidateTable(const std::vector<Team>& rows, std::string& why);
};

PAIRFALL_RECORD_MANAGER(Team)
