/*
 * Binds PlayerTop's row operations and table export or refresh to playerTopList.
 */
#include "data/PlayerTop.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(PlayerTop)
PAIRFALL_RECORD_MANAGER_IMPL(PlayerTop, playerTopList)
