/*
 * Registers ItemPrefabPools as a component; its behaviour sits in the header.
 */
#include "match/ItemPrefabPools.h"

#include "engine/core/ComponentRegistry.h"

PAIRFALL_COMPONENT(ItemPrefabPools)
