/*
 * Expands the record and manager macros for LevelChestData, whose columns are all FIXED.
 */
#include "data/LevelChestData.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(LevelChestData)
PAIRFALL_RECORD_MANAGER_FIXED_IMPL(LevelChestData)
