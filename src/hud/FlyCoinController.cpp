/*
 * Borrows coins from the object pool, animates them with tweens and returns them when the flight
 * finishes. Both FlyCoin overloads start with Begin, fill the flight's coin list and hand the
 * flight to a routine on a long-lived host, which ends it through Finish. The routine and some
 * tween callbacks share ownership of the flight, while the controller holds weak pointers for
 * counting. The canvas handle tells the routine whether the scene is still there, and so whether
 * the callback may run.
 */
#include "hud/FlyCoinController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "frame/ResourceManager.h"
#include "frame/VERodoFramework.h"
#include "services/AudioManager.h"
#include "services/Utility.h"
#include "ui/UIManager.h"

namespace {
// UI world space is screen pixels: one unit of the effect's offsets is this many pixels.
constexpr float kUnit = 100.0f;

// Hosts the flights when no framework root exists (tools, tests); survives scene loads.
class FlyCoinHost : public engine::Component {};

engine::Component* Host() {
  if (VERodo::VERodoFramework::Exists())
    if (auto* f = VERodo::VERodoFramework::Instance()) return f;
  static engine::Handle<FlyCoinHost> host;
  // Checked on each call, so a fallback host that was destroyed is replaced by a new one.
  if (!host.IsAlive()) {
    auto* go = engine::GameObject::Create("FlyCoinHost");
    go->MarkDontDestroyOnLoad();
    host = go->AddComponent<FlyCoinHost>();
  }
  return host.Get();
}

// Draws points in the square until one falls inside the circle, which spreads them evenly over the
// disc. For example, (0.9, 0.9) gives 1.62 and is drawn again, while (0.6, 0.6) gives 0.72 and is
// kept.
glm::vec2 InsideUnitCircle() {
  for (;;) {
    glm::vec2 p(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}
}  // namespace

struct FlyCoinController::Flight {
  std::vector<engine::Handle<engine::GameObject>> coins;
  engine::Handle<engine::GameObject> mask;
  engine::Handle<engine::GameObject> canvas;
  engine::Handle<engine::GameObject> target;
  Action callback;
  bool done = false;

  // The canvas went away with its scene: nothing to call back into.
  bool SceneGone() const { return !canvas.IsAlive(); }
  void ReturnCoin(engine::Handle<engine::GameObject>& h) {
    engine::GameObject* c = h.Get();
    if (!c) return;
    // The flights scale their coins, so the size is put back before the pool can hand the coin out
    // again.
    c->transform().localScale = glm::vec3(1);
    if (auto* rm = VERodo::ResourceManager::Instance()) rm->ReturnObjectToPool(c);
    // The slot stays in the list with an empty handle. Nothing is erased, so BurstAndPath can go
    // on looping over the list while landed coins are returned.
    h.Reset();
  }
  void Finish(bool call) {
    // Makes a second call harmless; the flag is set before any other work, so a callback that
    // leads back here does nothing.
    if (done) return;
    done = true;
    for (auto& h : coins) ReturnCoin(h);
    coins.clear();
    if (engine::GameObject* m = mask.Get()) engine::Destroy(m);
    // The callback is moved out and the member cleared before the call, so a flight still held by
    // a tween doesn't keep the caller's captures alive. Coins and mask are already gone when it
    // runs.
    Action cb = std::move(callback);
    callback = nullptr;
    if (call && cb) cb();
  }
};

FlyCoinController& FlyCoinController::Instance() {
  static FlyCoinController c;
  return c;
}

int FlyCoinController::ActiveFlights() const {
  int n = 0;
  for (auto& w : flights_)
    if (auto f = w.lock(); f && !f->done) ++n;
  return n;
}

int FlyCoinController::CoinsInFlight() const {
  int n = 0;
  for (auto& w : flights_)
    if (auto f = w.lock(); f && !f->done)
      for (auto& c : f->coins) n += c.IsAlive() ? 1 : 0;
  return n;
}

std::shared_ptr<FlyCoinController::Flight> FlyCoinController::Begin(engine::GameObject* target, bool haveMask,
                                                                    float maskColorAlpha, Action oncomplete) {
  targetTransform = target;
  // Drops the entries of flights that nobody owns any more, so the list doesn't grow with every
  // call.
  flights_.erase(std::remove_if(flights_.begin(), flights_.end(), [](auto& w) { return w.expired(); }),
                 flights_.end());
  auto f = std::make_shared<Flight>();
  f->callback = std::move(oncomplete);
  f->target = target;
  engine::GameObject* canvas = UIManager::Instance().Canvas();
  f->canvas = canvas;
  VERodo::AudioManager::TryPlayTone("FlyCoins");
  if (haveMask && canvas) f->mask = Utility::CreateUIMask(0, 0, 0, maskColorAlpha, canvas);
  flights_.push_back(f);
  return f;
}

namespace {
engine::GameObject* TakeCoin(engine::GameObject* templateObject, engine::GameObject* canvas) {
  auto* rm = VERodo::ResourceManager::Instance();
  // The pool may be absent or give nothing; the callers then stop adding coins and go on with
  // those they have.
  engine::GameObject* c = rm ? rm->Get(templateObject, true) : nullptr;
  if (!c) return nullptr;
  c->SetParent(canvas, false);
  return c;
}

// The flight is moved into a local: this compiler may destroy a routine's parameters twice
// (harmless once moved from).
engine::Routine WaitThenFinish(std::shared_ptr<FlyCoinController::Flight> flight, float seconds) {
  auto f = std::move(flight);
  co_await engine::Seconds(seconds);
  // The canvas is tested after the wait, so a scene change during the flight suppresses the
  // callback but the cleanup still runs.
  f->Finish(!f->SceneGone());
}

engine::Routine BurstAndPath(std::shared_ptr<FlyCoinController::Flight> flightIn) {
  auto f = std::move(flightIn);
  // Burst: one coin after the other to a random point around the screen centre.
  engine::GameObject* canvas = f->canvas.Get();
  glm::vec3 centre = canvas ? canvas->transform().position() : glm::vec3(0);
  for (auto& h : f->coins) {
    if (engine::GameObject* c = h.Get()) {
      // Up to 2 units each way, which is 200 pixels left, right, up or down from the centre.
      glm::vec3 to = centre + glm::vec3(engine::Random::Range(-2.0f, 2.0f), engine::Random::Range(-2.0f, 2.0f), 0) * kUnit;
      engine::Tween::Move(c->transform(), to, 0.1f);
    }
    co_await engine::Seconds(0.01);
  }
  co_await engine::Seconds(0.5);
  for (auto& h : f->coins) {
    engine::GameObject* c = h.Get();
    engine::GameObject* t = f->target.Get();
    // Without a target the coin stays where the burst left it until Finish returns it.
    if (c && t) {
      // Both points are taken relative to the centre, and the centre is added back when the path
      // is built.
      glm::vec3 T = t->transform().position() - centre, C = c->transform().position() - centre;
      float u = float(engine::Random::Value()), w = float(engine::Random::Value());
      glm::vec3 M((T.x + C.x + 0.5f * u * kUnit) / 2, (T.y - C.y + 0.5f * w * kUnit) / 2, (T.z - C.z) / 2);
      // The end point varies by up to 10 pixels each way, so the coins don't all land on one spot.
      glm::vec3 E = T - glm::vec3(engine::Random::Range(-0.1f, 0.1f), engine::Random::Range(-0.1f, 0.1f), 0) * kUnit;
      glm::vec3 scale = c->transform().localScale;
      auto handle = h;
      auto flight = f;
      engine::Tween::Path(c->transform(), {C + centre, M + centre, E + centre}, 1.0f)
          .SetEase(engine::Ease::InExpo)
          .SetUnscaled()
          .OnComplete([handle, flight, scale]() mutable {
            engine::GameObject* coin = handle.Get();
            // The coin may have been destroyed with its scene during the path.
            if (!coin) return;
            engine::Tween::Scale(coin->transform(), scale * 1.3f, 0.1f).OnComplete([handle, flight]() mutable {
              // The flight's own list returns the coin (once).
              for (auto& x : flight->coins)
                if (x.Id() == handle.Id()) flight->ReturnCoin(x);
            });
          });
    }
    co_await engine::Seconds(0.05);
  }
  // Gives the coin launched last time for its one-second path. Ten coins take about 0.1 + 0.5 +
  // 0.5 + 1.0 = 2.1 seconds from the first burst to Finish.
  co_await engine::Seconds(1.0);
  f->Finish(!f->SceneGone());
}
}  // namespace

void FlyCoinController::FlyCoin(engine::GameObject* templateObject, glm::vec3 basePosition, engine::GameObject* target,
                                int count, float coinStartRadius, float wait, float fly, bool haveMask,
                                float maskColorAlpha, Action oncomplete) {
  waitTime = wait;
  flyTime = fly;
  auto f = Begin(target, haveMask, maskColorAlpha, std::move(oncomplete));
  engine::GameObject* canvas = f->canvas.Get();
  // Read once at launch, so the coins don't follow a target that moves later; without a target
  // they fly to the world origin.
  glm::vec3 to = target ? target->transform().position() : glm::vec3(0);
  for (int i = 0; i < count && templateObject && canvas; ++i) {
    engine::GameObject* c = TakeCoin(templateObject, canvas);
    if (!c) break;
    engine::Transform& t = c->transform();
    t.localScale = glm::vec3(1);
    // The radius is in the canvas's local units and, unlike the drop below, isn't multiplied by
    // kUnit.
    glm::vec2 r = InsideUnitCircle() * coinStartRadius;
    t.localPosition = basePosition + glm::vec3(r, 0);
    f->coins.emplace_back(c);
    glm::vec3 p = t.position();
    // The first leg falls 100 pixels and drifts up to 50 pixels to either side.
    glm::vec3 drop(p.x + engine::Random::Range(-0.5f, 0.5f) * kUnit, p.y - kUnit, p.z);
    // A fly time of 1.0 gives 0.7 to 1.3 seconds, so coins arrive apart. A short one such as 0.2
    // could give a negative time, hence the floor of 0.05.
    float d = std::max(0.05f, engine::Random::Range(fly - 0.3f, fly + 0.3f));
    engine::Sequence::Create()
        .Append(engine::Tween::Move(t, drop, 0.5f).SetEase(engine::Ease::OutCirc))
        .Append(engine::Tween::Move(t, to, d).SetEase(engine::Ease::InExpo))
        .SetTarget(c);
    // Runs alongside the sequence and shrinks the coin to 0.8 of its size.
    engine::Tween::Scale(t, t.localScale * 0.8f, 1.0f).SetEase(engine::Ease::InExpo);
  }
  engine::Component* host = Host();
  if (host) host->StartRoutine(WaitThenFinish(f, fly + 0.5f));
  else f->Finish(true);
}

void FlyCoinController::FlyCoin(engine::GameObject* templateObject, glm::vec3 basePosition, engine::GameObject* target,
                                int count, float wait, bool haveMask, float maskColorAlpha, Action oncomplete) {
  waitTime = wait;
  auto f = Begin(target, haveMask, maskColorAlpha, std::move(oncomplete));
  engine::GameObject* canvas = f->canvas.Get();
  for (int i = 0; i < count && templateObject && canvas; ++i) {
    engine::GameObject* c = TakeCoin(templateObject, canvas);
    if (!c) break;
    // All coins start stacked on one point; BurstAndPath spreads them out.
    c->transform().localPosition = basePosition;
    f->coins.emplace_back(c);
  }
  engine::Component* host = Host();
  if (host) host->StartRoutine(BurstAndPath(f));
  else f->Finish(true);
}
