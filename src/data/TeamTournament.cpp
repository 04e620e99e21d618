/*
 * Expands the macros for TeamTournament and ties its manager to teamTournamentList.
 */
#include "data/TeamTournament.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(TeamTournament)
PAIRFALL_RECORD_MANAGER_IMPL(TeamTournament, teamTournamentList)
