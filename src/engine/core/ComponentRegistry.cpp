/*
 * Maps names to component factories, and component types back to names. Registrations run during
 * static initialization, whose order across source files is not fixed, so the tables are a
 * function-local static built on first use.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/scene/Component.h"

namespace engine {

namespace {
struct Tables {
  std::map<std::string, ComponentRegistry::Factory> byName;
  std::unordered_map<std::type_index, std::string> names;
};
Tables& T() {
  static Tables t;
  return t;
}
}  // namespace

bool ComponentRegistry::RegisterFactory(const std::string& name, std::type_index type, Factory factory) {
  // Registering a name again replaces its factory, but a type keeps its first name because emplace
  // does not overwrite.
  T().byName[name] = std::move(factory);
  T().names.emplace(type, name);
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
  auto it = T().byName.find(name);
  if (it == T().byName.end()) return nullptr;
  return it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return T().byName.count(name) > 0; }

const std::string& ComponentRegistry::NameOf(const Component& c) {
  static const std::string empty;
  auto it = T().names.find(std::type_index(typeid(c)));
  return it == T().names.end() ? empty : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  // The map is ordered, so names come out sorted.
  for (auto& [k, v] : T().byName) out.push_back(k);
  return out;
}

}  // namespace engine
