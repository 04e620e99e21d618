#include "frame/BootStages.h"

#include <algorithm>

namespace {
std::vector<BootStages::Stage>& List() {
  static std::vector<BootStages::Stage> l;
  return l;
}
}  // namespace

bool BootStages::Register(BootStage stage, std::string name, Action action) {
  List().push_back({stage, std::move(name), std::move(action)});
  return true;
}

std::vector<BootStages::Stage> BootStages::Ordered() {
  auto v = List();
  std::stable_sort(v.begin(), v.end(), [](const Stage& a, const Stage& b) { return a.stage < b.stage; });
  return v;
}
