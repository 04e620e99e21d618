#pragma once
// Loads scenes by build index in the background and reports progress. Survives scene loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "frame/Singletons.h"

namespace VERodo {

class Scenes : public SingletonFreeAlive<Scenes> {
 public:
  using Loading = std::function<void(float)>;
  using Finish = std::function<void()>;

  std::string currentSceneName = "Logo";
  int oldScene = -1;
  std::vector<std::shared_ptr<engine::AsyncOperation>> asyncList;

  // 1 with nothing pending, else the mean of (progress / 0.9), each term at most 1.
  float PercentLoaded() const;
  bool IsDone() const { return asyncList.empty(); }

  void LoadAsync(int index, Loading onLoading, Finish onFinish, float delayTime);
  void ChangeScene(int index, Loading onLoading, Finish onFinish, float delayTime) {
    LoadAsync(index, std::move(onLoading), std::move(onFinish), delayTime);
  }
  void LoadScene(int index);
  void UnloadScene(int index);

 private:
  void Track(const std::shared_ptr<engine::AsyncOperation>& op);
  static engine::Routine ChangeRoutine(engine::Handle<Scenes> self, int index, Loading onLoading, Finish onFinish,
                                       float delay);
};

}  // namespace VERodo
