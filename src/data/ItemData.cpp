/*
 * Expands the record and manager macros for ItemData, whose columns are all FIXED.
 */
#include "data/ItemData.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(ItemData)
PAIRFALL_RECORD_MANAGER_FIXED_IMPL(ItemData)
