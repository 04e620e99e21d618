/*
 * Connects PlayersCountry's generated load, save, export and refresh code to playersCountryList.
 */
#include "data/PlayersCountry.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(PlayersCountry)
PAIRFALL_RECORD_MANAGER_IMPL(PlayersCountry, playersCountryList)
