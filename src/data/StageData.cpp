/*
 * Expands the macros for StageData and ties its manager to stageDataList.
 */
#include "data/StageData.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(StageData)
PAIRFALL_RECORD_MANAGER_IMPL(StageData, stageDataList)
