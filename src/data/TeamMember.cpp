/*
 * Expands the macros for TeamMember and ties its manager to teamMemberList.
 */
#include "data/TeamMember.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(TeamMember)
PAIRFALL_RECORD_MANAGER_IMPL(TeamMember, teamMemberList)
