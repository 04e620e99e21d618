/*
 * Expands the record and fixed manager macros for ReleaseData, without naming a list.
 */
#include "data/ReleaseData.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(ReleaseData)
PAIRFALL_RECORD_MANAGER_FIXED_IMPL(ReleaseData)
