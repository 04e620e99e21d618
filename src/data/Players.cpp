/*
 * Expands Players' parsing and saving, with export and refresh over playersList.
 */
#include "data/Players.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(Players)
PAIRFALL_RECORD_MANAGER_IMPL(Players, playersList)
