/*
 * Turns the row's angles into floats; an unknown type gets no rotation.
 */
#include "match/DisplayAngle.h"

#include "data/Rows.h"

glm::vec3 DisplayAngleOf(int itemTypeIndex) {
  ItemType* t = tables::ItemTypeRow(itemTypeIndex);
  return t ? glm::vec3(static_cast<float>(t->x), static_cast<float>(t->y), static_cast<float>(t->z)) : glm::vec3(0);
}
