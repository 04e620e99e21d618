#pragma once
// The set of loaded scenes plus the surviving root, and the per-frame walks over components.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Scene;
class GameObject;
class Component;

class World {
 public:
  static Scene& DontDestroyScene();
  static Scene* ActiveScene();
  static void SetActiveScene(Scene* s);
  static const std::vector<std::unique_ptr<Scene>>& LoadedScenes();
  // Every scene whose objects are live: the loaded ones, then the surviving root.
  static std::vector<Scene*> AllScenes();
  static Scene* AddScene(std::unique_ptr<Scene> s);
  static void UnloadScene(Scene* s);  // destroys its objects now
  static void Reset();               // destroys everything (tests, shutdown)

  static void Update();
  static void LateUpdate();
  static void FixedUpdate();
  // Every active and enabled component, in tree order, as handles.
  static std::vector<Handle<Component>> ActiveComponents();

  static void QueueDestroy(Object* o);
  static void FlushDestroyed();
  static bool DestroyQueued();

  // While > 0, AddComponent does not wake components (a template is being built).
  static int& WakeSuspended();
  static void Wake(Component* c);              // Awake (once) + OnEnable if active
  static void WakeTree(GameObject* root);
  static void DestroyNow(GameObject* go);
  static void DestroyNow(Component* c);

 private:
  // Every active and enabled component of every scene, in tree order.
  static void CollectActive(std::vector<Handle<Component>>& out);
  static const std::vector<Handle<Component>>& CollectFrame();
  template <class Call>
  static void Walk(const std::vector<Handle<Component>>& list, Call call, bool startedOnly = true);
  static void MarkPending(GameObject* g);
  static void RetireSubtree(GameObject* root);
};

}  // namespace engine
