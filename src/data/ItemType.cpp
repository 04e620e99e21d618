/*
 * Expands the record and manager macros for ItemType, tying the manager to itemTypeList.
 */
#include "data/ItemType.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(ItemType)
PAIRFALL_RECORD_MANAGER_IMPL(ItemType, itemTypeList)
