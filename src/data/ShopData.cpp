/*
 * Expands the record and fixed manager macros for ShopData, without naming a list.
 */
#include "data/ShopData.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(ShopData)
PAIRFALL_RECORD_MANAGER_FIXED_IMPL(ShopData)
