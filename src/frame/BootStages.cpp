/*
 * Collects the boot stages and teardowns that other source files register during static
 * initialisation, and returns the stages as a copy sorted by number.
 */
#include "frame/BootStages.h"

#include <algorithm>

namespace {
// A function-local static exists by the first registration, whichever file's initialisers run
// first.
std::vector<BootStages::Stage>& List() {
  static std::vector<BootStages::Stage> l;
  return l;
}
std::vector<std::pair<BootStage, BootStages::Teardown>>& Teardowns() {
  static std::vector<std::pair<BootStage, BootStages::Teardown>> l;
  return l;
}
}  // namespace

bool BootStages::RegisterTeardown(BootStage stage, Teardown teardown) {
  Teardowns().emplace_back(stage, std::move(teardown));
  return true;
}

BootStages::Teardown BootStages::TeardownOf(BootStage stage) {
  for (auto& [s, t] : Teardowns())
    if (s == stage) return t;
  return {};
}

bool BootStages::Register(BootStage stage, std::string name, Action action) {
  List().push_back({stage, std::move(name), std::move(action)});
  return true;
}

std::vector<BootStages::Stage> BootStages::Ordered() {
  auto v = List();
  // Stable, so stages sharing a number keep their registration order.
  std::stable_sort(v.begin(), v.end(), [](const Stage& a, const Stage& b) { return a.stage < b.stage; });
  return v;
}
