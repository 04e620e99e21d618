#pragma once
// The Euler angles an item type is turned to in the tray, from its item-type row.
#include <glm/glm.hpp>

glm::vec3 DisplayAngleOf(int itemTypeIndex);
