#pragma once
// Component types that templates may name. Register in the component's .cpp file:
//   PAIRFALL_COMPONENT(GameController)
// Game libraries are linked whole, so these registrations always run.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  template <class T>
  static bool Register(const std::string& name) {
    return RegisterFactory(name, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); });
  }
  static bool RegisterFactory(const std::string& name, std::type_index type, Factory factory);
  static std::unique_ptr<Component> Create(const std::string& name);
  static bool Has(const std::string& name);
  // Registered name of a component's dynamic type, or "" if it was never registered.
  static const std::string& NameOf(const Component& c);
  static std::vector<std::string> Names();
};

}  // namespace engine

#define PAIRFALL_CONCAT_INNER(a, b) a##b
#define PAIRFALL_CONCAT(a, b) PAIRFALL_CONCAT_INNER(a, b)
#define PAIRFALL_COMPONENT_NAMED(Type, Name)                                      \
  namespace {                                                                     \
  [[maybe_unused]] const bool PAIRFALL_CONCAT(kRegistered_, __LINE__) =           \
      ::engine::ComponentRegistry::Register<Type>(Name);                          \
  }
#define PAIRFALL_COMPONENT(Type) PAIRFALL_COMPONENT_NAMED(Type, #Type)
