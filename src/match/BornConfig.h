#pragma once
// The spawn box, in the local space of the field controller's transform; and one level type.
#include <string>

#include "engine/core/FieldVisitor.h"

struct BornConfig {
  float xMax = 2, xMin = -2, yMax = 7, yMin = 3, zMax = 1, zMin = -5;
};

struct MeshInfo {
  int id = 0;            // item type id
  std::string prefab;    // template path of that type ("" when missing)
};
