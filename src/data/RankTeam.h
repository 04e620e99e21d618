#pragma once
// Pool of teams behind the team leaderboards; teamNames "0" = not generated.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define RANKTEAM_COLUMNS(FIXED, STORED) \
  STORED(std::string, teamNames, TeamNames) \
  STORED(std::string, icon, Icon) \
  STORED(int, neededLevel, NeededLevel) \
  STORED(int, type, Type) \
  STORED(std::string, info, Info) \
  STORED(int, member, Member) \
  STORED(std::string, nationality, Nationality)

class RankTeam {
  PAIRFALL_RECORD(RankTeam, int, RANKTEAM_COLUMNS)
  // Rules a refresh or import must keep (the bundle check uses them too).
  static bool ValidateTable(const std::vector<RankTeam>& rows, std::string& why);
};

PAIRFALL_RECORD_MANAGER(RankTeam)
