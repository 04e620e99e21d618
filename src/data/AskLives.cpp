/*
 * Expands the shared record code for AskLives, with its manager bound to askLivesList.
 */
#include "data/AskLives.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(AskLives)
PAIRFALL_RECORD_MANAGER_IMPL(AskLives, askLivesList)
