#pragma once
// Scenes by build index, loaded over frames. The build list is assets/Scenes/build.json:
// {"scenes": ["Scenes/Start", "Scenes/Home", ...]}. A load replaces the loaded scenes (the
// surviving root stays). Its operation reports progress 0..0.9 while loading, 0.9 meaning
// ready; it completes (isDone, progress 1) on a later frame, never inside the call.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // Called once on completion (on the main thread, in the frame loop).
  std::function<void(AsyncOperation&)> completed;

 private:
  friend class SceneManager;
  enum class Kind { Load, Unload } kind_ = Kind::Load;
  int buildIndex_ = -1;
  int stage_ = 0;
  float progress_ = 0;
  bool done_ = false;
  std::shared_ptr<const void> payload_;
};

class SceneManager {
 public:
  static bool LoadBuildList();  // from assets/Scenes/build.json
  static void SetBuildList(std::vector<std::string> templatePaths);
  static int SceneCountInBuildSettings();
  static std::string SceneNameOf(int buildIndex);  // the template's "name"

  static Scene* GetActiveScene();
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // nullptr when that scene is not loaded or is the only loaded scene.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
  // Synchronous load for start-up and tests.
  static Scene* LoadScene(int buildIndex);
  static bool IsLoading();

  static void Update();  // advances the pending operations one step
  static void Reset();
};

}  // namespace engine
