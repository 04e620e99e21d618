/*
 * Runs coroutines step by step for the components that own them. Start takes over the coroutine
 * frame, files it as an Entry and runs it to its first wait. At each co_await, await_suspend notes
 * in the promise what is awaited, and Pass later resumes the entries whose wait is over. Stopping
 * only sets a flag; Compact destroys flagged frames once no pass or first step is under way.
 */
#include "engine/routine/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"

namespace engine {

// Rethrows to learn the exception's type. The coroutine then reaches its final suspend, so Step
// sees done() and retires it, and the frame loop never meets the exception.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error("ROUTINE: routine {} threw: {}", id, e.what());
  } catch (...) {
    log::Error("ROUTINE: routine {} threw", id);
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

namespace {

struct Entry {
  uint64_t id;
  Routine::Handle h;
  // Tells a routine started without an owner from one whose owner has died, since Get() is null
  // for both.
  bool hasOwner;
  Handle<Component> owner;
  bool stopped = false;
  bool running = false;  // inside resume: the frame must not be destroyed now
};

struct State {
  // Entries sit behind pointers because a step may start routines and grow the vector while Pass
  // and byId still refer to them.
  std::vector<std::unique_ptr<Entry>> entries;
  std::unordered_map<uint64_t, Entry*> byId;
  uint64_t nextId = 1;
  int depth = 0;  // nested passes; compaction waits for the outermost
};

State& S() {
  static State s;
  return s;
}

bool OwnerGone(const Entry& e) {
  if (!e.hasOwner) return false;
  Component* c = e.owner.Get();
  return !c || c->IsDestroyPending() || !c->IsActiveAndEnabled();
}

// Runs one step of a routine. Returns false when it ended.
void Step(Entry& e) {
  e.running = true;
  e.h.resume();
  e.running = false;
  if (e.h.done()) e.stopped = true;
  // A step that disabled or destroyed the owner ends the routine at this wait.
  if (!e.stopped && OwnerGone(e)) e.stopped = true;
}

void Compact() {
  State& s = S();
  if (s.depth > 0) return;
  auto& v = s.entries;
  // Closes gaps in place and keeps the order: with A, stopped B and C, w stays 1 at B, C moves to
  // slot 1 and the size becomes 2.
  size_t w = 0;
  for (size_t r = 0; r < v.size(); ++r) {
    if (v[r]->stopped && !v[r]->running) {
      s.byId.erase(v[r]->id);
      v[r]->h.destroy();
      continue;
    }
    if (w != r) v[w] = std::move(v[r]);
    ++w;
  }
  v.resize(w);
}

bool Ready(const Routine::promise_type& p) {
  switch (p.wait) {
    // The frame test makes each of these waits last at least until the next frame, even
    // Seconds(0).
    case WaitKind::NextFrame: return Time::frameCount() > p.suspendFrame;
    case WaitKind::GameSeconds: return Time::frameCount() > p.suspendFrame && Time::time() >= p.until;
    case WaitKind::RealSeconds:
      return Time::frameCount() > p.suspendFrame && Time::realtimeSinceStartup() >= p.until;
    case WaitKind::Until: return Time::frameCount() > p.suspendFrame && (!p.pred || p.pred());
    default: return false;
  }
}

void Pass(bool endOfFrame) {
  State& s = S();
  ++s.depth;
  size_t n = s.entries.size();  // routines started during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *s.entries[i];
    if (e.stopped || e.running) continue;
    if (OwnerGone(e)) {
      e.stopped = true;
      continue;
    }
    auto& p = e.h.promise();
    // End-of-frame waits skip the frame test, so one begun during ResumeFrame is resumed by
    // ResumeEndOfFrame in the same frame.
    bool isEof = p.wait == WaitKind::EndOfFrame;
    if (isEof != endOfFrame) continue;
    if (!isEof && !Ready(p)) continue;
    p.pred = nullptr;  // release what the condition held before the body goes on
    Step(e);
  }
  --s.depth;
  Compact();
}

}  // namespace

void WaitAwaiter::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = kind;
  p.suspendFrame = Time::frameCount();
  if (pred) {
    p.pred = std::move(*pred);
    delete pred;
    pred = nullptr;
  } else {
    p.pred = nullptr;
  }
  // The deadline is fixed at suspension: Seconds(0.5) awaited at time 2.0 is over from 2.5 on.
  if (kind == WaitKind::GameSeconds) p.until = Time::time() + amount;
  if (kind == WaitKind::RealSeconds) p.until = Time::realtimeSinceStartup() + amount;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  State& s = S();
  // From here the Routine no longer destroys the frame, so each path must file it in an Entry or
  // destroy it.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (owner && (owner->IsDestroyPending() || !owner->IsActiveAndEnabled())) {
    log::Warn("ROUTINE: not started: owner {} is inactive", owner->name());
    h.destroy();
    return {};
  }
  auto e = std::make_unique<Entry>();
  e->id = s.nextId++;
  e->h = h;
  e->hasOwner = owner != nullptr;
  e->owner = owner;
  h.promise().id = e->id;
  Entry* raw = e.get();
  s.entries.push_back(std::move(e));
  s.byId[raw->id] = raw;
  // The raised depth keeps Start or Stop calls made by the body from compacting the list during
  // this step.
  ++s.depth;
  Step(*raw);
  --s.depth;
  // Copied first, because Compact frees the entry if the routine has already ended.
  uint64_t id = raw->id;
  Compact();
  return RoutineHandle(id);
}

// A routine may stop itself: IsRunning turns false at once, but its body runs on to the next wait.
void RoutineScheduler::Stop(uint64_t id) {
  auto it = S().byId.find(id);
  if (it != S().byId.end()) it->second->stopped = true;
  Compact();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (auto& e : S().entries)
    if (e->hasOwner && e->owner.Id() == owner->Id()) e->stopped = true;
  Compact();
}

bool RoutineScheduler::IsRunning(uint64_t id) {
  auto it = S().byId.find(id);
  return it != S().byId.end() && !it->second->stopped;
}

int RoutineScheduler::RunningCount() {
  int n = 0;
  for (auto& e : S().entries) n += e->stopped ? 0 : 1;
  return n;
}

void RoutineScheduler::ResumeFrame() { Pass(false); }
void RoutineScheduler::ResumeEndOfFrame() { Pass(true); }

// nextId is not reset, so handles from before never match a later routine.
void RoutineScheduler::Clear() {
  State& s = S();
  for (auto& e : s.entries) e->stopped = true;
  Compact();
}

bool RoutineHandle::IsRunning() const { return id_ != 0 && RoutineScheduler::IsRunning(id_); }
void RoutineHandle::Stop() {
  if (id_) RoutineScheduler::Stop(id_);
}

}  // namespace engine
