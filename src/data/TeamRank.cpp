/*
 * Expands the macros for TeamRank and ties its manager to teamRankList.
 */
#include "data/TeamRank.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(TeamRank)
PAIRFALL_RECORD_MANAGER_IMPL(TeamRank, teamRankList)
