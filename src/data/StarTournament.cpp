/*
 * Expands the macros for StarTournament and ties its manager to starTournamentList.
 */
#include "data/StarTournament.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(StarTournament)
PAIRFALL_RECORD_MANAGER_IMPL(StarTournament, starTournamentList)
