/*
 * Builds offer rows from bundle text; no stored columns, no record files.
 */
#include "data/OfferContents.h"

#include "data/GameData.h"
#include "data/RecordIO.h"

PAIRFALL_RECORD_IMPL(OfferContents)
PAIRFALL_RECORD_MANAGER_FIXED_IMPL(OfferContents)
