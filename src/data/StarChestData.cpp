/*
 * Expands the record and fixed manager macros for StarChestData, without naming a list.
 */
#include "data/StarChestData.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(StarChestData)
PAIRFALL_RECORD_MANAGER_FIXED_IMPL(StarChestData)
