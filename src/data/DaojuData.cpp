/*
 * Expands the shared record code for DaojuData, with its manager bound to daojuDataList.
 */
#include "data/DaojuData.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(DaojuData)
PAIRFALL_RECORD_MANAGER_IMPL(DaojuData, daojuDataList)
