/*
 * Keeps pending load and unload operations in asyncList, and each one removes itself on
 * completion. ChangeRoutine starts the swap, then polls that list every frame, so an empty list is
 * what ends a scene change.
 */
#include "frame/Scenes.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

PAIRFALL_COMPONENT_NAMED(VERodo::Scenes, "Scenes")

namespace VERodo {

float Scenes::PercentLoaded() const {
  if (asyncList.empty()) return 1.0f;
  float sum = 0;
  // Progress of 0.45 and 0.9 gives terms 0.5 and 1, a mean of 0.75. Finished operations have left
  // the list and no longer count.
  for (auto& op : asyncList) sum += std::min(1.0f, op->progress() / 0.9f);
  return sum / static_cast<float>(asyncList.size());
}

void Scenes::Track(const std::shared_ptr<engine::AsyncOperation>& op) {
  asyncList.push_back(op);
  engine::Handle<Scenes> self(this);
  // A raw pointer, used only for comparison: capturing the shared pointer in the operation's own
  // callback would make it keep itself alive.
  engine::AsyncOperation* raw = op.get();
  op->completed = [self, raw](engine::AsyncOperation&) {
    if (Scenes* s = self.Get())
      s->asyncList.erase(std::remove_if(s->asyncList.begin(), s->asyncList.end(),
                                        [raw](auto& p) { return p.get() == raw; }),
                         s->asyncList.end());
  };
}

void Scenes::LoadScene(int index) { Track(engine::SceneManager::LoadSceneAsync(index)); }

void Scenes::UnloadScene(int index) {
  if (auto op = engine::SceneManager::UnloadSceneAsync(index)) Track(op);
}

void Scenes::LoadAsync(int index, Loading onLoading, Finish onFinish, float delayTime) {
  StartRoutine(ChangeRoutine(engine::Handle<Scenes>(this), index, std::move(onLoading), std::move(onFinish), delayTime));
}

engine::Routine Scenes::ChangeRoutine(engine::Handle<Scenes> self, int index, Loading onLoading, Finish onFinish,
                                      float delay) {
  co_await engine::Seconds(delay);
  Scenes* s = self.Get();
  if (!s) co_return;
  // -1 means nothing was loaded through this routine yet, so the first change unloads nothing. The
  // unload is tracked too, and onFinish waits for it as well as for the load.
  if (s->oldScene != -1) s->UnloadScene(s->oldScene);
  s->LoadScene(index);
  s->oldScene = index;
  while (true) {
    s = self.Get();
    if (!s) co_return;
    if (s->IsDone()) {
      if (onFinish) onFinish();
      co_return;
    }
    co_await engine::NextFrame();
    s = self.Get();
    if (!s) co_return;
    if (onLoading) onLoading(s->PercentLoaded());
  }
}

}  // namespace VERodo
