#pragma once
// The framework root: one object for the whole run that hosts the long-lived services, boots
// them once in their fixed order, and answers the back key on the home screen.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "frame/BootStages.h"

namespace VERodo {

class VERodoFramework : public engine::Component {
 public:
  static VERodoFramework* Instance();
  static bool Exists();

  // Boots once; a later call runs finishCallback at once.
  void Init(std::function<void()> finishCallback);
  bool AlreadyInit() const { return alreadyInit_; }
  int BootUpTimes() const { return bootUpTimes_; }
  // Stage names in the order they ran (for the log and tests).
  const std::vector<std::string>& RanStages() const { return ranStages_; }
  bool BootFinished() const { return bootFinished_; }

  void Update() override;
  void OnDestroy() override;

  // Ends the process through the native host (any immediate exit on this platform).
  static void QuitApplication();

 private:
  static engine::Routine BootRoutine(engine::Handle<VERodoFramework> self, std::function<void()> finish);
  // The services, last made first gone, while everything they lean on is still there.
  void TearDownServices();
  struct RanStage {
    BootStage stage;
    std::vector<engine::Handle<engine::Component>> added;  // to the root, in order
  };
  std::vector<RanStage> ran_;
  bool alreadyInit_ = false;
  int bootUpTimes_ = 0;
  bool bootFinished_ = false;
  std::vector<std::string> ranStages_;
};

}  // namespace VERodo
