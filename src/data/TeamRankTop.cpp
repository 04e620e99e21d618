/*
 * Expands the macros for TeamRankTop and ties its manager to teamRankTopList.
 */
#include "data/TeamRankTop.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(TeamRankTop)
PAIRFALL_RECORD_MANAGER_IMPL(TeamRankTop, teamRankTopList)
