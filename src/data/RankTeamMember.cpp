/*
 * Implements RankTeamMember rows; refreshes check the whole rankTeamMemberList before applying.
 */
#include "data/RankTeamMember.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(RankTeamMember)
PAIRFALL_RECORD_MANAGER_IMPL(RankTeamMember, rankTeamMemberList)
