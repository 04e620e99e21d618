#pragma once
// The boot routine's stages, in their fixed order. Each subsystem registers its own stage from
// its .cpp file; the routine runs the stages that exist, in order. A stage may return the
// handle of a routine that the boot waits for (the time service does).
//   PAIRFALL_BOOT_STAGE(BootStage::GameData, "GameData::Init", [](engine::GameObject* root) {
//     GameData::Instance().Init();
//     return engine::RoutineHandle();
//   });
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"  // PAIRFALL_CONCAT
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

enum class BootStage {
  GameData = 1,           // decipher the bundle, build the tables, overlay record files
  VERodoData = 2,         // the framework asset
  TimeManager = 3,        // awaited: time service or device clock
  ClaimTimerHelper = 4,   // countdown timers
  PluginManager = 5,      // advertising and remote settings
  AudioManager = 6,       // components on the root, in this order: audio,
  NetManager = 7,         //   server client,
  LocalNotification = 8,  //   notifications
  LTLocalization = 9,     // texts in the device language
};

class BootStages {
 public:
  using Action = std::function<engine::RoutineHandle(engine::GameObject* root)>;
  struct Stage {
    BootStage stage;
    std::string name;
    Action action;
  };
  static bool Register(BootStage stage, std::string name, Action action);
  static std::vector<Stage> Ordered();  // by stage number

  // What a stage made that must be undone before the process ends. The framework root, when
  // it goes, tears the stages that ran down last first: the components each added to the
  // root, then its teardown.
  using Teardown = std::function<void()>;
  static bool RegisterTeardown(BootStage stage, Teardown teardown);
  static Teardown TeardownOf(BootStage stage);  // empty when it has none
};

#define PAIRFALL_BOOT_STAGE(stage, name, fn)                                        \
  namespace {                                                                       \
  [[maybe_unused]] const bool PAIRFALL_CONCAT(kBootStage_, __LINE__) =              \
      ::BootStages::Register(stage, name, fn);                                      \
  }

#define PAIRFALL_BOOT_TEARDOWN(stage, fn)                                           \
  namespace {                                                                       \
  [[maybe_unused]] const bool PAIRFALL_CONCAT(kBootTeardown_, __LINE__) =           \
      ::BootStages::RegisterTeardown(stage, fn);                                    \
  }
