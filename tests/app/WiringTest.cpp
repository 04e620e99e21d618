// The game's wiring fills every hook of the seam, except the ones a later issue brings; one
// of those filled early means the list is out of date.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Wiring.h"
#include "frame/GameHooks.h"

namespace {
const VERodo::LaterHook* Later(const std::string& name) {
  for (const auto& l : VERodo::kLaterHooks)
    if (name == l.name) return &l;
  return nullptr;
}
}  // namespace

TEST(Wiring, FillsEveryHookButTheLaterOnes) {
  VERodo::Hooks() = {};
  WireGame();
  int hooks = 0;
  VERodo::Hooks().ForEach([&](const char* name, bool set) {
    ++hooks;
    if (const VERodo::LaterHook* later = Later(name))
      EXPECT_FALSE(set) << name << " is wired: take it off the list for " << later->issue;
    else
      EXPECT_TRUE(set) << name << " is not wired";
  });
  // Every member is a hook: one left out of ForEach would escape this test.
  EXPECT_EQ(hooks * sizeof(std::function<void()>), sizeof(VERodo::GameHooks)) << "a hook is missing from ForEach";
  for (const auto& l : VERodo::kLaterHooks) {
    bool known = false;
    VERodo::Hooks().ForEach([&](const char* name, bool) { known = known || std::string(name) == l.name; });
    EXPECT_TRUE(known) << l.name << " is listed for later but is no hook";
  }
}
