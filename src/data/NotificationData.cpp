/*
 * Defines parsing, saving and refreshing of NotificationData rows over GameData's
 * notificationDataList.
 */
#include "data/NotificationData.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(NotificationData)
PAIRFALL_RECORD_MANAGER_IMPL(NotificationData, notificationDataList)
