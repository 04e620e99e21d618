/*
 * Same operations as PlayerTop, but refreshes and exports work on playerTopCountryList.
 */
#include "data/PlayerTopCountry.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(PlayerTopCountry)
PAIRFALL_RECORD_MANAGER_IMPL(PlayerTopCountry, playerTopCountryList)
