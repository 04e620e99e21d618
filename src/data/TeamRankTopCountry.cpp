/*
 * Expands the macros for TeamRankTopCountry and ties its manager to teamRankTopCountryList.
 */
#include "data/TeamRankTopCountry.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(TeamRankTopCountry)
PAIRFALL_RECORD_MANAGER_IMPL(TeamRankTopCountry, teamRankTopCountryList)
