// Boot stage of the tables. A damaged bundle stops the boot here: the reason is logged, a
// headless run ends with a non-zero status, the window shows an error box, and no later
// stage runs on empty tables.
#include "data/GameData.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeHost.h"
#include "engine/scene/GameObject.h"
#include "frame/BootStages.h"
#include "frame/StartupError.h"
#include "frame/VERodoFramework.h"

namespace {
engine::Routine HoldBoot() {
  while (true) {
    engine::WaitAwaiter next = engine::NextFrame();
    co_await next;
  }
}

engine::RoutineHandle StopBoot(engine::GameObject* root, const std::string& why) {
  std::string what = "the game data could not be loaded (" + why + ")";
  ReportFatalStartupError(what);
  if (!engine::App::IsHeadless()) {
    std::string text = "Pairfall cannot start: " + what +
                       ".\n\nPlease reinstall the game. Your saved progress has not been changed.";
    engine::NativeHost::ShowErrorBox("Pairfall", text);
    engine::App::Quit(3);
  }
  auto* fw = root ? root->GetComponent<VERodo::VERodoFramework>() : nullptr;
  if (!fw) return engine::RoutineHandle();
  return fw->StartRoutine(HoldBoot());
}
}  // namespace

PAIRFALL_BOOT_STAGE(BootStage::GameData, "GameData::Init", [](engine::GameObject* root) {
  if (GameData::Instance().Init()) return engine::RoutineHandle();
  return StopBoot(root, GameData::Instance().LastError());
});
