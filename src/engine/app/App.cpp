#include "engine/app/App.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/app/Backend.h"
#include "engine/app/FrameHooks.h"
#include "engine/app/NetworkWait.h"
#include "engine/core/Config.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/settings/Settings.h"
#include "engine/storage/Storage.h"

#ifndef PAIRFALL_SOURCE_ASSETS
#define PAIRFALL_SOURCE_ASSETS "assets"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
struct AppState {
  AppOptions opts;
  std::unique_ptr<Backend> backend;
  bool running = false;
  bool quit = false;
  int exitCode = 0;
  double fixedAccumulator = 0;
  std::chrono::steady_clock::time_point last;
};
AppState& A() {
  static AppState a;
  return a;
}

// Ctrl-C or a kill ends the loop normally, so settings are saved before the process exits.
std::atomic<bool> g_signalled{false};
void OnSignal(int) { g_signalled = true; }
}  // namespace

fs::path App::FindAssets(const fs::path& hint) {
  std::error_code ec;
  if (!hint.empty()) return hint;
  if (const char* env = std::getenv("PAIRFALL_ASSETS"); env && *env) return env;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path p = self.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
      if (fs::is_directory(p / "assets/Scenes", ec)) return p / "assets";
    }
  }
  return PAIRFALL_SOURCE_ASSETS;
}

bool App::Init(const AppOptions& opts) {
  AppState& a = A();
  a.opts = opts;
  a.quit = false;
  a.exitCode = 0;
  a.fixedAccumulator = 0;
  NetworkWait::Reset();
  log::Init();

  Storage::SetRoot(opts.storage.empty() ? Storage::DefaultRoot() : opts.storage);
  log::AttachFile(Storage::Path("logs/pairfall.log"));
  Settings::Open(Storage::Path("settings.json"));

  if (opts.seed) Random::Seed(*opts.seed);
  else Random::SeedFromDevice();
  Time::Reset(opts.fixedDt > 0 ? opts.fixedDt : (opts.headless ? 1.0 / 60.0 : 0.0));
  Device::SetClockStart(opts.clock);
  Device::SetOffline(opts.offline);
  Resources::SetRoot(FindAssets(opts.assets));
  Config::Reload();
  Input::Reset();
  Screen::SetSize(opts.width, opts.height);

  a.backend = opts.headless ? MakeHeadlessBackend() : MakeWindowBackend();
  if (opts.headless) ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // libc's: SDL is not loaded yet
  if (!a.backend->Init(opts.width, opts.height, opts.title)) {
    a.backend.reset();
    return false;
  }
  Screen::SetSize(a.backend->Width(), a.backend->Height());
  if (!opts.script.empty() && !ScriptedInput::LoadFile(opts.script)) return false;
  SceneManager::LoadBuildList();
  a.running = true;
  a.last = std::chrono::steady_clock::now();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  log::Info("APP: Pairfall {} ({}), storage {}, assets {}", Device::Version(), opts.headless ? "headless" : "window",
            Storage::Root().string(), Resources::Root().string());
  return true;
}

void App::Step() {
  AppState& a = A();
  auto now = std::chrono::steady_clock::now();
  double real = std::chrono::duration<double>(now - a.last).count();
  a.last = now;
  Time::BeginFrame(real);

  // Fixed steps follow game time; the step itself is always 1/60 s.
  a.fixedAccumulator += Time::deltaTime();
  const float fixed = Time::fixedDeltaTime();
  int steps = 0;
  while (a.fixedAccumulator + 1e-9 >= fixed && steps < 8) {
    FrameHooks::RunFixedStep(fixed);
    World::FixedUpdate();
    FrameHooks::RunPostFixedStep();
    a.fixedAccumulator -= fixed;
    ++steps;
  }
  if (steps == 8) a.fixedAccumulator = 0;  // far behind: drop the backlog

  bool quit = false;
  if (a.backend) a.backend->PollEvents(quit);
  if (quit || g_signalled.exchange(false)) Quit(0);
  ScriptedInput::Feed(Time::frameCount());
  Input::BeginFrame();
  FrameHooks::RunPreUpdate();
  SceneManager::Update();
  World::Update();
  RoutineScheduler::ResumeFrame();
  FrameHooks::RunPostUpdate(Time::deltaTime());
  World::LateUpdate();

  RenderTarget target{Screen::width(), Screen::height(), a.backend && a.backend->HasGL()};
  if (a.backend) a.backend->BeginFrame();
  FrameHooks::RunRender(target);
  RoutineScheduler::ResumeEndOfFrame();
  FrameHooks::RunEndOfFrame();
  World::FlushDestroyed();

  NetworkWait::CountFrame();
  bool last = a.opts.frames >= 0 && Time::frameCount() - NetworkWait::HeldFrames() >= a.opts.frames;
  if (a.backend && (last || a.quit) && !a.opts.screenshot.empty() && a.backend->HasGL())
    a.backend->SaveScreenshot(a.opts.screenshot);
  if (a.backend) a.backend->Present();
  if (Settings::IsDirty()) Settings::Save();
  if (last) a.quit = true;
}

void App::RunFrames(int n) {
  for (int i = 0; i < n && !A().quit; ++i) Step();
}

int App::Run() {
  AppState& a = A();
  while (!a.quit) {
    auto start = std::chrono::steady_clock::now();
    Step();
    if (!a.opts.headless && a.opts.fixedDt <= 0 && Time::targetFrameRate() > 0) {
      auto budget = std::chrono::duration<double>(1.0 / Time::targetFrameRate());
      auto spent = std::chrono::steady_clock::now() - start;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    } else if (NetworkWait::Active()) {
      // A fixed step runs unpaced; while the network is waited for, game time keeps its pace.
      auto budget = std::chrono::duration<double>(Time::IsFixedStep() ? Time::FixedStep() : 1.0 / 60.0);
      auto spent = std::chrono::steady_clock::now() - start;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  return a.exitCode;
}

void App::Quit(int code) {
  A().quit = true;
  A().exitCode = code;
}

bool App::QuitRequested() { return A().quit; }

void App::Shutdown() {
  AppState& a = A();
  if (!a.running) return;
  for (auto& h : World::ActiveComponents())
    if (Component* c = h.Get()) c->OnApplicationQuit();
  Settings::Save();
  World::Reset();
  SceneManager::Reset();
  if (a.backend) a.backend->Shutdown();
  a.backend.reset();
  a.running = false;
  log::Shutdown();
}

const AppOptions& App::Options() { return A().opts; }
bool App::IsHeadless() { return A().opts.headless; }
bool App::IsRunning() { return A().running; }
Backend* App::GetBackend() { return A().backend.get(); }

void App::SetPaused(bool paused) {
  for (auto& h : World::ActiveComponents())
    if (Component* c = h.Get()) c->OnApplicationPause(paused);
}

}  // namespace engine
