/*
 * Expands the record and manager macros for GlobalConfigData, tying the manager to
 * globalConfigDataList.
 */
#include "data/GlobalConfigData.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(GlobalConfigData)
PAIRFALL_RECORD_MANAGER_IMPL(GlobalConfigData, globalConfigDataList)
