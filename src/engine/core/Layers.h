#pragma once
// Named layers (0..31) shared by physics masks, cameras and templates.
#include <cstdint>
#include <string>

namespace engine {

class Layers {
 public:
  static int NameToLayer(const std::string& name);  // -1 when unknown
  static std::string LayerToName(int layer);        // "" when unnamed
  static void SetName(int layer, const std::string& name);
  static uint32_t GetMask(std::initializer_list<const char*> names);
};

}  // namespace engine
