/*
 * Implements RankTeam rows; refreshes of rankTeamList pass ValidateTable before anything changes.
 */
#include "data/RankTeam.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(RankTeam)
PAIRFALL_RECORD_MANAGER_IMPL(RankTeam, rankTeamList)
