/*
 * Brings the game process up, drives it frame by frame and takes it down, with its state in one
 * shared record. Init prepares storage first, since the log and settings files live there, then
 * the backend, the scene list and signal handling. Run repeats Step until a quit is requested, and
 * Shutdown saves before tearing down. Quitting only sets a flag, so the frame in progress is
 * finished first. A stop signal takes the same path, with a watchdog thread to end the process if
 * that takes too long.
 */
#include "engine/app/App.h"

#include <SDL.h>

#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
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
#include "engine/input/InputRecorder.h"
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
  // Game time in seconds not yet used up by fixed steps, carried from frame to frame.
  double fixedAccumulator = 0;
  std::chrono::steady_clock::time_point last;
};
AppState& TheAppState() {
  static AppState a;
  return a;
}

// SIGINT and SIGTERM end the loop after the current frame; Shutdown then saves through the
// storage writer. The watchdog makes sure the process still ends within a second when the
// frame thread is stuck (a blocking call, a long frame): it flushes the writer and exits 0.
constexpr auto kSignalGrace = std::chrono::milliseconds(700);
// Step takes this flag and clears it, while the signal number below stays set for StopSignal.
std::atomic<bool> g_signalled{false};
std::atomic<int> g_stopSignal{0};
std::atomic<bool> g_shutDown{false};
sem_t g_signalSem;
// The process that started the watchdog. Threads do not survive a fork, so a different pid means a
// new one is needed.
pid_t g_watchdogPid = 0;

void OnSignal(int sig) {
  // The number is stored before the flag, so a frame that sees the flag also finds the number.
  g_stopSignal.store(sig);
  g_signalled.store(true);
  ::sem_post(&g_signalSem);  // async-signal-safe
}

void Watchdog() {
  while (true) {
    // sem_wait can return early when a signal interrupts it, so it is simply called again.
    while (::sem_wait(&g_signalSem) != 0) {
    }
    // 700 ms of grace plus at most 150 ms for the flush below stays within the promised second.
    auto deadline = std::chrono::steady_clock::now() + kSignalGrace;
    while (!g_shutDown.load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Shutdown finished in time. The thread goes back to waiting, as the process may live on and
    // call Init again.
    if (g_shutDown.load()) continue;
    // Settings are queued at the end of every frame; the frame thread may be inside them now.
    bool saved = Storage::Flush(std::chrono::milliseconds(150));
    log::Error("APP: the frame loop did not stop within {} ms of signal {}; {}, ending now", kSignalGrace.count(),
               g_stopSignal.load(), saved ? "everything is saved" : "some changes are not on disk");
    // _exit skips destructors and exit handlers, so the log has to be flushed by hand.
    spdlog::default_logger()->flush();
    ::_exit(0);
  }
}

void InstallSignals() {
  static std::once_flag once;
  // The semaphore must exist before the handler that posts to it is installed, and must not be
  // initialised again under a waiting watchdog.
  std::call_once(once, [] { ::sem_init(&g_signalSem, 0, 0); });
  if (g_watchdogPid != ::getpid()) {  // none yet, or a forked child without one
    g_watchdogPid = ::getpid();
    std::thread(Watchdog).detach();
  }
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
}

const char* SignalName(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "a signal"; }
}  // namespace

// The first match wins: the hint, the environment variable, a folder found by climbing up from the
// executable, then the path built in at compile time. The hint and the variable are returned
// without checking that they exist.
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
  AppState& a = TheAppState();
  a.opts = opts;
  a.quit = false;
  a.exitCode = 0;
  a.fixedAccumulator = 0;
  NetworkWait::Reset();
  log::Init();

  // The root has to be set before the log and settings paths are built from it.
  Storage::SetRoot(opts.storage.empty() ? Storage::DefaultRoot() : opts.storage);
  log::AttachFile(Storage::Path("logs/pairfall.log"));
  Settings::Open(Storage::Path("settings.json"));

  if (opts.seed) Random::Seed(*opts.seed);
  else Random::SeedFromDevice();
  // A given step wins; otherwise a headless run uses 1/60 s and a window run passes 0 for measured
  // time.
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
  // The backend may have opened with a size other than the one requested, so its own size replaces
  // it.
  Screen::SetSize(a.backend->Width(), a.backend->Height());
  if (!opts.script.empty() && !ScriptedInput::LoadFile(opts.script)) return false;
  if (!opts.record.empty()) InputRecorder::Start(opts.record);
  SceneManager::LoadBuildList();
  a.running = true;
  // Starts the clock after loading, so the first frame does not count the setup time.
  a.last = std::chrono::steady_clock::now();
  // Cleared before the handlers go in; a flag left from an earlier Shutdown would make the
  // watchdog ignore a stuck loop.
  g_shutDown = false;
  InstallSignals();
  log::Info("APP: Pairfall {} ({}), storage {}, assets {}", Device::Version(), opts.headless ? "headless" : "window",
            Storage::Root().string(), Resources::Root().string());
  return true;
}

void App::Step() {
  AppState& a = TheAppState();
  auto now = std::chrono::steady_clock::now();
  double real = std::chrono::duration<double>(now - a.last).count();
  a.last = now;
  Time::BeginFrame(real);

  // Fixed steps follow game time; the step itself is always 1/60 s.
  a.fixedAccumulator += Time::deltaTime();
  const float fixed = Time::fixedDeltaTime();
  int steps = 0;
  // A frame of 0.04 s runs two steps and carries about 0.0067 s over. The tiny tolerance keeps
  // rounding from costing a frame its step, and the limit of eight keeps a slow frame from causing
  // ever slower ones.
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
  if (g_signalled.exchange(false)) {
    log::Info("APP: {} received; saving and quitting", SignalName(g_stopSignal.load()));
    Quit(0);
  }
  if (quit) Quit(0);
  // Frames held for the network can be left out of the script's count: at frame 100 with 10 held,
  // it is fed frame 90.
  ScriptedInput::Feed(ScriptedInput::SkipsHeldFrames() ? Time::frameCount() - NetworkWait::HeldFrames()
                                                       : Time::frameCount());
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
  // Held frames do not use up the limit: with a limit of 100 and 5 held, the run ends at frame
  // 105. A negative limit never ends it.
  bool last = a.opts.frames >= 0 && Time::frameCount() - NetworkWait::HeldFrames() >= a.opts.frames;
  // Screenshots come before Present, because GL leaves the back buffer undefined after a swap.
  if (a.backend && (last || a.quit) && !a.opts.screenshot.empty() && a.backend->HasGL())
    a.backend->SaveScreenshot(a.opts.screenshot);
  if (auto png = ScriptedInput::TakeScreenshot(); png && a.backend) a.backend->SaveScreenshot(*png);
  if (a.backend) a.backend->Present();
  if (Settings::IsDirty()) Settings::Save();
  if (last) a.quit = true;
}

void App::RunFrames(int n) {
  for (int i = 0; i < n && !TheAppState().quit; ++i) Step();
}

// A window run on measured time sleeps off the rest of each frame: at a target of 60, a 5 ms step
// is followed by about 11.7 ms of sleep. Other runs go at full speed unless the network is being
// waited for.
int App::Run() {
  AppState& a = TheAppState();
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

// May be called at any point in a frame; the last call decides the exit code.
void App::Quit(int code) {
  TheAppState().quit = true;
  TheAppState().exitCode = code;
}

bool App::QuitRequested() { return TheAppState().quit; }

void App::Shutdown() {
  AppState& a = TheAppState();
  // Makes a second call, or one without a completed Init, do nothing.
  if (!a.running) return;
  // The quit handlers run before the save, so settings they change are still written.
  for (auto& h : World::ActiveComponents())
    if (Component* c = h.Get()) c->OnApplicationQuit();
  Settings::Save();
  InputRecorder::Finish(Time::frameCount());
  // Everything queued goes to the disk before the process ends; a file that cannot be written
  // was logged by the writer and is named again here, so no run ends as if it had saved.
  if (!Storage::Flush(std::chrono::milliseconds(700)))
    log::Error("APP: {} changed files are not on disk at exit", Storage::QueuedCount());
  // The world goes first, so components are torn down while the backend still exists.
  World::Reset();
  SceneManager::Reset();
  if (a.backend) a.backend->Shutdown();
  a.backend.reset();
  a.running = false;
  // Set only after the flush and teardown, so the watchdog still covers a hang in either.
  g_shutDown = true;
  log::Shutdown();
}

const AppOptions& App::Options() { return TheAppState().opts; }
bool App::IsHeadless() { return TheAppState().opts.headless; }
bool App::IsRunning() { return TheAppState().running; }
Backend* App::GetBackend() { return TheAppState().backend.get(); }

void App::SetPaused(bool paused) {
  for (auto& h : World::ActiveComponents())
    if (Component* c = h.Get()) c->OnApplicationPause(paused);
  // A paused app may be ended without another frame: what the pause handlers changed too.
  if (paused) {
    // Save queues the settings, and the flush then waits up to 700 ms for the queue to reach the
    // disk.
    Settings::Save();
    Storage::Flush(std::chrono::milliseconds(700));
  }
}

int App::StopSignal() { return g_stopSignal.load(); }

}  // namespace engine
