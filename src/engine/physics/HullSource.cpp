/*
 * Holds one shared provider callback and forwards model lookups to it, answering nullopt while
 * none is set or the name is empty.
 */
#include "engine/physics/HullSource.h"

namespace engine {

namespace {
HullSource::Provider& P() {
  static HullSource::Provider p;
  return p;
}
}  // namespace

void HullSource::SetProvider(Provider p) { P() = std::move(p); }

std::optional<std::vector<glm::vec3>> HullSource::Points(const std::string& model) {
  if (!P() || model.empty()) return std::nullopt;
  return P()(model);
}

}  // namespace engine
