/*
 * Expands the shared record code for ClaimTimerData, with its manager bound to claimTimerDataList.
 */
#include "data/ClaimTimerData.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(ClaimTimerData)
PAIRFALL_RECORD_MANAGER_IMPL(ClaimTimerData, claimTimerDataList)
