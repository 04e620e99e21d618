/*
 * Turns build indices into loaded scenes, either at once or spread over frames. Requests only
 * queue an operation in g_ops; Update then moves each one forward a step per call, and a load ends
 * in the same Activate that the synchronous LoadScene uses. The build list must be set before
 * indices mean anything, since they are positions in g_build. World owns the resulting scenes,
 * while the queue and the caller share each operation.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

using nlohmann::json;

namespace {
std::vector<std::string> g_build;
std::vector<std::shared_ptr<AsyncOperation>> g_ops;

std::shared_ptr<const json> SceneJson(int index) {
  if (index < 0 || index >= static_cast<int>(g_build.size())) return nullptr;
  return Resources::LoadJson(g_build[index]);
}

// Unloads first and adds second, so OnDisable and OnDestroy hooks of the old scenes run before the
// new scene exists. A null j still yields an active, empty scene, so callers get a valid pointer
// back.
Scene* Activate(int index, const std::shared_ptr<const json>& j) {
  // Replace every loaded scene; the surviving root is not among them.
  std::vector<Scene*> old;
  // Pointers are copied out because UnloadScene erases from the very vector being read here.
  for (auto& s : World::LoadedScenes()) old.push_back(s.get());
  for (Scene* s : old) World::UnloadScene(s);
  std::string name = (j && j->is_object()) ? j->value("name", "Scene" + std::to_string(index))
                                           : "Scene" + std::to_string(index);
  Scene* scene = World::AddScene(std::make_unique<Scene>(name, index));
  World::SetActiveScene(scene);
  std::string src = index < static_cast<int>(g_build.size()) ? g_build[index] : "?";
  bool built = false;
  if (!j) log::Error("TEMPLATE: scene {} ({}) is missing or damaged; loaded empty", index, src);
  else built = TemplateBuilder::BuildScene(*j, *scene, src);
  log::Info("SCENE: loaded {} \"{}\"", index, name);
  // A headless run (tests, the bot, CI) must not play on in a scene that is not there.
  if (!built && App::IsRunning() && App::IsHeadless()) {
    log::Error("SCENE: scene {} ({}) could not be built; exiting", index, src);
    App::Quit(3);
  }
  return scene;
}
}  // namespace

bool SceneManager::LoadBuildList() {
  auto j = Resources::LoadJson("Scenes/build");
  if (!j || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
    log::Error("SCENE: assets/Scenes/build.json is missing or has no \"scenes\" list");
    return false;
  }
  std::vector<std::string> list;
  // Entries that are not strings are skipped without leaving a gap: ["A", 5, "B"] gives "B" index
  // 1.
  for (auto& s : (*j)["scenes"])
    if (s.is_string()) list.push_back(s.get<std::string>());
  SetBuildList(std::move(list));
  return true;
}

void SceneManager::SetBuildList(std::vector<std::string> paths) { g_build = std::move(paths); }
int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(g_build.size()); }

std::string SceneManager::SceneNameOf(int index) {
  auto j = SceneJson(index);
  return j && j->is_object() ? j->value("name", "") : "";
}

Scene* SceneManager::GetActiveScene() { return World::ActiveScene(); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
  auto op = std::make_shared<AsyncOperation>();
  op->kind_ = AsyncOperation::Kind::Load;
  op->buildIndex_ = index;
  if (index < 0 || index >= static_cast<int>(g_build.size()))
    log::Error("SCENE: no scene with build index {}; an empty scene loads", index);
  g_ops.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int index) {
  auto& loaded = World::LoadedScenes();
  // The last loaded scene cannot be unloaded this way; callers must be ready for nullptr instead
  // of an operation.
  if (loaded.size() <= 1) return nullptr;
  auto it = std::find_if(loaded.begin(), loaded.end(), [&](auto& s) { return s->buildIndex() == index; });
  if (it == loaded.end()) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  op->kind_ = AsyncOperation::Kind::Unload;
  op->buildIndex_ = index;
  g_ops.push_back(op);
  return op;
}

Scene* SceneManager::LoadScene(int index) { return Activate(index, SceneJson(index)); }

bool SceneManager::IsLoading() { return !g_ops.empty(); }

void SceneManager::Update() {
  // Step a copy: completion callbacks may start new operations.
  auto ops = g_ops;
  for (auto& op : ops) {
    if (op->done_) continue;
    if (op->kind_ == AsyncOperation::Kind::Unload) {
      auto& loaded = World::LoadedScenes();
      // Looked up again because the scene may have gone since the request was made, for example
      // through a load that ran first. The operation completes either way.
      auto it = std::find_if(loaded.begin(), loaded.end(), [&](auto& s) { return s->buildIndex() == op->buildIndex_; });
      if (it != loaded.end() && loaded.size() > 1) World::UnloadScene(it->get());
      op->progress_ = 1;
      op->done_ = true;
    } else if (op->stage_ == 0) {
      // A load takes three updates: this one reads the file (0.45), the next reports 0.9, and the
      // third activates. A missing file leaves payload_ null, which Activate turns into an empty
      // scene.
      op->payload_ = SceneJson(op->buildIndex_);  // read and parse
      op->progress_ = 0.45f;
      op->stage_ = 1;
      continue;
    } else if (op->stage_ == 1) {
      op->progress_ = 0.9f;  // ready to activate
      op->stage_ = 2;
      continue;
    } else {
      Activate(op->buildIndex_, std::static_pointer_cast<const json>(op->payload_));
      op->payload_.reset();
      op->progress_ = 1;
      op->done_ = true;
    }
    // Removed before the callback runs, so IsLoading no longer counts this operation inside
    // completed. The copy in ops keeps it alive until then.
    g_ops.erase(std::remove(g_ops.begin(), g_ops.end(), op), g_ops.end());
    if (op->completed) op->completed(*op);
  }
}

void SceneManager::Reset() { g_ops.clear(); }

}  // namespace engine
