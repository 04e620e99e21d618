/*
 * Defines Profile's Save, which runs BeforeSave before serialising the row.
 */
#include "data/Profile.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(Profile)
PAIRFALL_RECORD_MANAGER_IMPL(Profile, profileList)
