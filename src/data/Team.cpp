/*
 * Expands the macros for Team and ties its manager to teamList.
 */
#include "data/Team.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(Team)
PAIRFALL_RECORD_MANAGER_IMPL(Team, teamList)
