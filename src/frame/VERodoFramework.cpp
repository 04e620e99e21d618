/*
 * Creates the root object on demand, boots the services on it stage by stage in a coroutine, and
 * takes them down with the root. Each stage leaves a record in ran_ of the components it added,
 * and the teardown reads that record backwards. Init starts the boot; its callback runs after the
 * last stage, or is dropped if the root goes first.
 */
#include "frame/VERodoFramework.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "frame/BootStages.h"
#include "frame/GameHooks.h"

PAIRFALL_COMPONENT_NAMED(VERodo::VERodoFramework, "VERodoFramework")

namespace VERodo {

namespace {
engine::Handle<VERodoFramework> g_instance;
}

VERodoFramework* VERodoFramework::Instance() {
  // A root already marked for destruction counts as gone, so a call at that moment builds a new
  // one beside it.
  if (VERodoFramework* f = g_instance.Get(); f && !f->IsDestroyPending()) return f;
  auto* go = engine::GameObject::Create("ZQFramework");
  go->MarkDontDestroyOnLoad();
  engine::Time::SetTargetFrameRate(60);
  engine::Screen::SetSleepTimeout(-1);
  g_instance = go->AddComponent<VERodoFramework>();
  return g_instance.Get();
}

bool VERodoFramework::Exists() { return g_instance.IsAlive(); }

void VERodoFramework::OnDestroy() {
  // The old root may be destroyed after its replacement is registered; the id check keeps it from
  // clearing the new handle.
  if (g_instance.Id() == Id()) g_instance.Reset();
  TearDownServices();
}

void VERodoFramework::TearDownServices() {
  auto ran = std::move(ran_);
  ran_.clear();
  for (auto stage = ran.rbegin(); stage != ran.rend(); ++stage) {
    for (auto c = stage->added.rbegin(); c != stage->added.rend(); ++c)
      if (engine::Component* comp = c->Get()) engine::DestroyImmediate(comp);
    // With stages A then B the order is B's components, B's teardown, A's components, A's
    // teardown.
    if (auto teardown = BootStages::TeardownOf(stage->stage)) teardown();
  }
}

void VERodoFramework::Init(std::function<void()> finishCallback) {
  // The flag means started, not finished: while the boot is waiting, a second caller's callback
  // still runs at once.
  if (alreadyInit_) {
    if (finishCallback) finishCallback();
    return;
  }
  alreadyInit_ = true;
  // The first stages run inside this call, up to the awaited time service.
  StartRoutine(BootRoutine(engine::Handle<VERodoFramework>(this), std::move(finishCallback)));
  bootUpTimes_ = engine::Settings::GetInt("boot_up_times", 0) + 1;
  engine::Settings::SetInt("boot_up_times", bootUpTimes_);
  engine::log::Info("BOOT: boot number {}", bootUpTimes_);
}

// Static and holding only a handle, because the root can be destroyed by a stage or during a wait;
// the handle is read again after both.
engine::Routine VERodoFramework::BootRoutine(engine::Handle<VERodoFramework> self, std::function<void()> finish) {
  auto stages = BootStages::Ordered();
  for (auto& s : stages) {
    VERodoFramework* f = self.Get();
    if (!f) co_return;
    engine::log::Info("BOOT: stage {} {}", static_cast<int>(s.stage), s.name);
    f->ranStages_.push_back(s.name);
    std::vector<engine::ObjectId> before;
    for (auto& c : f->gameObject()->Components()) before.push_back(c->Id());
    engine::RoutineHandle wait = s.action ? s.action(f->gameObject()) : engine::RoutineHandle();
    f = self.Get();
    if (!f) co_return;
    RanStage ran{s.stage, {}};
    for (auto& c : f->gameObject()->Components())
      if (std::find(before.begin(), before.end(), c->Id()) == before.end()) ran.added.emplace_back(c.get());
    // Recorded before the wait, so a teardown in the middle of a stage covers what it added up to
    // here.
    f->ran_.push_back(std::move(ran));
    if (wait.IsRunning()) co_await engine::WaitRoutine(wait);
  }
  VERodoFramework* f = self.Get();
  if (!f) co_return;
  f->bootFinished_ = true;
  engine::log::Info("BOOT: finished ({} stages)", stages.size());
  if (finish) finish();
}

void VERodoFramework::Update() {
  if (!engine::Input::BackKeyDown()) return;
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  if (!s || s->name() != "Home") return;
  if (const GameHooks& hooks = Hooks(); hooks.askQuit) hooks.askQuit();
  else engine::log::Warn("FRAMEWORK: back key on Home, but no quit question in this build");
}

void VERodoFramework::QuitApplication() {
  engine::log::Info("FRAMEWORK: quitting at the player's request");
  engine::App::Quit(0);
}

}  // namespace VERodo
