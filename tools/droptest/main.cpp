// Development drop test: drops N item templates into a walled box seen from above by an
// orthographic camera, lets them settle, throws some hard like a released drag, and reports
// the settle time, the physics step times and how many items left the box.
#include <CLI/CLI.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ItemModels.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

bool g_verbose = false;

// The inner faces of the walls lie exactly at plus and minus these extents, so Escaped can use
// them as the border.
struct Box {
  float w, h;  // half extents of the floor, x and z
};

// Builds a fixed box: it gets a Collider but no Rigidbody, and its size comes from the transform's
// scale. Refresh() follows once scale and friction are set. An invisible wall gets no renderer, so
// its colour goes unused and callers pass an empty one.
GameObject* Wall(const char* name, const char* layer, glm::vec3 pos, glm::vec3 size, bool visible, glm::vec4 color) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(Layers::NameToLayer(layer));
  go->transform().localPosition = pos;
  go->transform().localScale = size;
  auto* c = go->AddComponent<Collider>();
  c->friction = 0.6f;
  c->Refresh();
  if (visible) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetModel("cube");
    r->color = color;
    r->specular = 0.05f;
  }
  return go;
}

// Takes a copy, so sorting leaves the caller's samples in time order. With an even count it
// returns the upper middle value: {1, 2, 3, 4} gives 3. No samples give 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
// p is a fraction from 0 to 1. For 50 samples, 0.95 gives index 47; 1.0 would give 50, one past
// the end, and is clamped to 49, the maximum.
double Pct(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * v.size()))];
}

// Sleeping and kinematic bodies count as still. The speed limits let a heap that merely trembles
// pass without waiting for each body to fall asleep, while one body above either limit keeps the
// whole heap unsettled.
bool Settled(const std::vector<Rigidbody*>& items) {
  for (Rigidbody* rb : items) {
    if (rb->isKinematic || rb->IsSleeping()) continue;
    if (glm::length(rb->velocity()) > 0.15f || glm::length(rb->angularVelocity()) > 0.5f) return false;
  }
  return true;
}

// The 0.05 margin forgives an item pressed slightly into a wall: with h = 3.9, a z of 3.94 is
// still inside and 3.96 is out. A y below -0.3 means it sank through the ground, whose top is at
// 0. Height above the box is not checked.
int Escaped(const std::vector<Rigidbody*>& items, const Box& b) {
  int n = 0;
  for (Rigidbody* rb : items) {
    glm::vec3 p = rb->position();
    if (std::abs(p.x) > b.w + 0.05f || std::abs(p.z) > b.h + 0.05f || p.y < -0.3f) ++n;
  }
  return n;
}

// The step lists get one entry per frame in which physics stepped, frameMs one per frame and only
// on request, so their lengths can differ.
struct Phase {
  double settle = -1;  // seconds, -1 when it did not settle
  std::vector<double> stepMs, bulletMs, frameMs;
};

// Runs frames until the heap has been still for a moment (or the limit passes).
Phase RunUntilSettled(const std::vector<Rigidbody*>& items, double maxSeconds, bool window) {
  Phase ph;
  // Has to equal the fixedDt main gives the app. Settle times are frame counts times this value,
  // so they are game time and do not depend on how fast the machine runs.
  const double dt = 1.0 / 60.0;
  int still = 0, frames = int(maxSeconds / dt);
  for (int f = 1; f <= frames && !App::QuitRequested(); ++f) {
    int before = Physics::Stats().steps;
    auto t0 = std::chrono::steady_clock::now();
    App::Step();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (window) ph.frameMs.push_back(ms);
    // A frame may pass without a physics step; the stats would then still hold the previous step's
    // times, and adding them would count that step twice.
    if (Physics::Stats().steps != before) {
      ph.stepMs.push_back(Physics::Stats().lastStepMs);
      ph.bulletMs.push_back(Physics::Stats().lastBulletMs);
    }
    // Counts still frames in a row; a single moving body sets it back to 0.
    still = Settled(items) ? still + 1 : 0;
    if (g_verbose && f % 30 == 0) {
      int moving = 0;
      for (Rigidbody* rb : items)
        if (!rb->IsSleeping() && (glm::length(rb->velocity()) > 0.15f || glm::length(rb->angularVelocity()) > 0.5f)) {
          // Names the first three moving items only, but the increment counts them all for the
          // summary line.
          if (moving++ < 3)
            std::printf("  t=%.1f %s v=%.2f w=%.2f y=%.2f\n", f * dt, rb->gameObject()->name().c_str(),
                        glm::length(rb->velocity()), glm::length(rb->angularVelocity()), rb->position().y);
        }
      std::printf("  t=%.1f moving %d\n", f * dt, moving);
    }
    // Ten still frames in a row are required, and a phase cannot end within its first 15 frames
    // however quiet the bodies are.
    if (still >= 10 && f > 15) {
      // Reports the start of the quiet stretch, not the frame that confirmed it: f = 130 with
      // still = 10 gives frame 121, or 2.02 s. If the limit passes or a quit is requested first,
      // settle stays -1.
      ph.settle = (f - still + 1) * dt;
      break;
    }
  }
  return ph;
}

}  // namespace

// Three phases share one heap: the drop, the throws and the idle measurement. Each starts from
// what the one before left, so the order matters for the numbers.
int main(int argc, char** argv) {
  CLI::App cli{"Pairfall physics drop test"};
  AppOptions opts;
  int items = 80, throws = 20;
  uint64_t seed = 7;
  std::string screenshot, storage;
  double maxSeconds = 10;
  cli.add_flag("--headless", opts.headless, "no window");
  cli.add_option("--items", items, "items to drop (default 80)")->check(CLI::Range(1, 1000));
  cli.add_option("--throws", throws, "items thrown hard after the heap settles (default 20)");
  cli.add_option("--seed", seed, "random seed");
  cli.add_option("--screenshot", screenshot, "PNG of the settled heap (window only)");
  cli.add_option("--width", opts.width, "window width");
  cli.add_option("--height", opts.height, "window height");
  cli.add_option("--max-seconds", maxSeconds, "give up settling after this much game time");
  cli.add_flag("--verbose", g_verbose, "report the items still moving every half second");
  cli.add_option("--storage", storage, "storage folder (default: a temporary one)");
  CLI11_PARSE(cli, argc, argv);

  // The process id in the name keeps runs at the same time out of each other's storage.
  fs::path store = storage.empty() ? fs::temp_directory_path() / ("pairfall-droptest-" + std::to_string(getpid()))
                                   : fs::path(storage);
  opts.storage = store;
  // A fixed time step and a given seed take the clock and chance out of the run, so runs with the
  // same options can be compared.
  opts.fixedDt = 1.0 / 60.0;
  opts.seed = seed;
  opts.screenshot = screenshot;
  opts.title = "Pairfall drop test";
  if (!App::Init(opts)) return 1;

  // The field: what the match camera sees, fitted like the game's walls.
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform().localPosition = {0, 20, 0};
  // Pitched straight down, so the view's height lies along z and its width along x.
  camGo->transform().SetLocalEulerAngles({90, 0, 0});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 3.9f;
  cam->farClipPlane = 100;
  // orthographicSize is half the view's height, so the floor follows the window's shape: at 16:9
  // the half extents are about 6.93 by 3.9. Results for different --width and --height values are
  // therefore for different boxes.
  Box box{cam->orthographicSize * cam->aspect(), cam->orthographicSize};
  // Each slab's centre sits t / 2 outside the border, which puts its inner face on the border and
  // the ground's top at y = 0. The extra 2 * t in length closes the corners. Walls reach from 0 to
  // 12, well above the highest drop at 6.
  const float wallH = 12, t = 1;
  Wall("Ground", "Ground", {0, -t / 2, 0}, {2 * box.w + 2 * t, t, 2 * box.h + 2 * t}, true, {0.86f, 0.90f, 0.96f, 1});
  Wall("Left", "Wall", {-box.w - t / 2, wallH / 2, 0}, {t, wallH, 2 * box.h + 2 * t}, false, {});
  Wall("Right", "Wall", {box.w + t / 2, wallH / 2, 0}, {t, wallH, 2 * box.h + 2 * t}, false, {});
  Wall("Top", "Wall", {0, wallH / 2, box.h + t / 2}, {2 * box.w + 2 * t, wallH, t}, false, {});
  Wall("Down", "Wall", {0, wallH / 2, -box.h - t / 2}, {2 * box.w + 2 * t, wallH, t}, false, {});
  Physics::SetGravity({0, -20, 0});

  bool itemKnown = ComponentRegistry::Has("Item");
  if (!itemKnown) std::printf("note: the Item component is not built yet; its template values are skipped\n");
  // Without the Item component each template would be built with a part the registry does not
  // know. Logging is cut to critical while building, and the old level is put back both on failure
  // and after the loop.
  auto level = spdlog::get_level();
  if (!itemKnown) spdlog::set_level(spdlog::level::critical);
  std::vector<Rigidbody*> bodies;
  const int types = engine::ItemModels::kCount;
  for (int i = 0; i < items; ++i) {
    // For i = 4 and 5 the halved index is 2, giving 14 before the modulo wraps it into the
    // catalog's range.
    int type = ((i / 2) * 7) % types;  // pairs of well spread types
    GameObject* go = Resources::Instantiate("Prefab/Items/Item" + std::to_string(type));
    if (!go) {
      spdlog::set_level(level);
      std::printf("cannot build Prefab/Items/Item%d\n", type);
      return 1;
    }
    // The half unit of margin keeps starting points off the walls; an item started inside one
    // could be pushed out on the far side and count as escaped.
    go->transform().localPosition = {Random::Range(-box.w + 0.5f, box.w - 0.5f), Random::Range(2.0f, 6.0f),
                                     Random::Range(-box.h + 0.5f, box.h - 0.5f)};
    go->transform().SetLocalEulerAngles(
        {Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f)});
    // Each template has to carry a Rigidbody, since the phases below use the entries directly.
    bodies.push_back(go->GetComponent<Rigidbody>());
  }
  spdlog::set_level(level);

  bool window = !opts.headless;
  Phase drop = RunUntilSettled(bodies, maxSeconds, window);
  int escapedDrop = Escaped(bodies, box);
  std::printf("items: %d\n", items);
  if (drop.settle >= 0) std::printf("settle time: %.2f s\n", drop.settle);
  else std::printf("settle time: not settled within %.1f s\n", maxSeconds);
  std::printf("step ms (falling and settling): median %.3f, p95 %.3f, max %.3f over %zu steps\n", Median(drop.stepMs),
              Pct(drop.stepMs, 0.95), Pct(drop.stepMs, 1.0), drop.stepMs.size());
  std::printf("  of which inside Bullet: median %.3f\n", Median(drop.bulletMs));

  // Throws: lift an item like a drag, then release it with the push of a fast finger flick.
  int escapedThrow = 0;
  if (throws > 0) {
    double worst = 0;
    for (int k = 0; k < throws; ++k) {
      Rigidbody* rb = bodies[size_t(Random::Range(0, int(bodies.size())))];
      // Kinematic while it is moved, so gravity and contacts do not act on the held item. The
      // frame stepped before the release lets the engine take over the held position first.
      rb->SetKinematic(true);
      rb->transform().SetPosition({Random::Range(-box.w + 0.6f, box.w - 0.6f), 2.0f,
                                   Random::Range(-box.h + 0.6f, box.h - 0.6f)});
      App::Step();
      float a = Random::Range(0.0f, 6.2831853f), speed = Random::Range(1.5f, 3.0f);
      glm::vec3 slide(std::cos(a) * speed, 0, std::sin(a) * speed);
      // Has to come before the impulse, because a kinematic body does not respond to one.
      rb->SetKinematic(false);
      // A speed of 1.5 to 3 times 8 gives an impulse of 12 to 24. With the templates' mass of 1.0
      // that equals the velocity change in m/s, hence the 24 in the report.
      rb->AddImpulse(glm::vec3(slide.x * 8, 0, slide.z * 8));
      Phase ph = RunUntilSettled(bodies, maxSeconds, false);
      // A throw that never settled holds -1, which max() would hide, so it counts as the full
      // limit.
      worst = std::max(worst, ph.settle < 0 ? maxSeconds : ph.settle);
    }
    // Takes off those already out after the drop: 1 before and 3 now reports 2.
    escapedThrow = Escaped(bodies, box) - escapedDrop;
    std::printf("throws: %d at up to 24 m/s, slowest settle %.2f s, escaped by throws: %d\n", throws, worst,
                escapedThrow);
  }
  int escaped = Escaped(bodies, box);
  std::printf("escaped: %d\n", escaped);

  // A settled heap, still: once it sleeps, these frames are the steady cost of keeping it.
  for (int f = 0; f < 180 && Physics::Stats().activeBodies > 0; ++f) App::Step();
  std::vector<double> settledStep, frameMs;
  for (int f = 0; f < 60; ++f) {
    int before = Physics::Stats().steps;
    auto t0 = std::chrono::steady_clock::now();
    App::Step();
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    // If no physics step runs in these frames the list stays empty and the median prints as 0.
    if (Physics::Stats().steps != before) settledStep.push_back(Physics::Stats().lastStepMs);
  }
  std::printf("step ms (settled): median %.3f, %d of %d bodies awake\n", Median(settledStep),
              Physics::Stats().activeBodies, Physics::Stats().bodies);
  if (window) {
    std::printf("frame ms at %dx%d: median %.2f while falling, %.2f settled\n", opts.width, opts.height,
                Median(drop.frameMs), Median(frameMs));
  }
  if (!screenshot.empty()) {
    // Quit comes after all phases because RunUntilSettled stops as soon as a quit is requested.
    App::Quit(0);
    App::Step();  // the app saves the screenshot of its last frame
  }
  App::Shutdown();
  // Removes only the temporary folder made for this run, and after Shutdown, when the app is done
  // with it. A folder given with --storage is kept.
  if (storage.empty()) fs::remove_all(store);
  // Succeeds only if nothing is outside at the end and the drop settled. A throw that did not
  // settle shows in the report but does not change the code.
  return escaped == 0 && drop.settle >= 0 ? 0 : 2;
}
