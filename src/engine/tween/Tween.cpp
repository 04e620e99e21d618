/*
 * Turns elapsed time into eased values and callbacks, once per frame. A new tween or sequence is
 * registered in one shared list; the frame hook steps that list, Advance uses up the delay, and
 * Goto works out the loop and progress, applies the value and fires the callbacks. A sequence is
 * itself such a tween: applying its value moves its items with Goto, so nested tweens bypass the
 * frame loop. Ending a tween only marks it killed, and the list is swept afterwards.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"

namespace engine {
namespace tween_detail {

namespace {
struct Manager {
  std::vector<std::shared_ptr<Core>> active;
  int hook = 0;
  int lastFrame = 0;
};
Manager& M() {
  static Manager m;
  return m;
}

// A restarted engine (a new test, a new App) starts the frame count again: tweens of the old
// world go without their callbacks.
void DropStaleWorld() {
  Manager& m = M();
  if (Time::frameCount() < m.lastFrame) {
    // Setting the flag makes handles still held by game code report the tween as inactive.
    for (auto& c : m.active) c->killed = true;
    m.active.clear();
  }
  m.lastFrame = Time::frameCount();
}

void Step(float gameDt) {
  Manager& m = M();
  DropStaleWorld();
  auto copy = m.active;  // callbacks may start or kill tweens
  // A tween started by a callback is not in the copy, so its first step comes next frame.
  for (auto& c : copy) {
    if (c->killed || c->nested) continue;
    c->Advance(c->unscaled ? Time::unscaledDeltaTime() : gameDt);
  }
  // A nested tween can leave the list because its sequence item keeps it alive.
  std::erase_if(m.active, [](const std::shared_ptr<Core>& c) { return c->killed || c->nested; });
}
}  // namespace

std::vector<std::shared_ptr<Core>>& Active() { return M().active; }

void Register(const std::shared_ptr<Core>& c) {
  Manager& m = M();
  if (m.hook == 0) m.hook = FrameHooks::AddPostUpdate(Step);
  // Must come before the push, or the new tween would be swept out with the old world.
  DropStaleWorld();
  m.active.push_back(c);
}

// A null target clears both ids, and such a tween is not ended by any object's destruction. For a
// component, targetOwner is its scene object.
void BindTarget(Core& c, const Object* target) {
  c.target = target ? target->Id() : ObjectId{};
  c.targetOwner = c.target;
  if (auto* comp = dynamic_cast<const Component*>(target); comp && comp->gameObject())
    c.targetOwner = comp->gameObject()->Id();
}

double Core::FullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return double(duration) * loops;
}

void Core::Advance(double dt) {
  if (killed || paused || complete) return;
  if (TargetGone()) {
    Kill(false);
    return;
  }
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed < delay) return;
    // Time beyond the delay counts: with delay 0.5, 0.45 elapsed and a step of 0.1, the tween
    // starts at 0.05.
    dt = delayElapsed - delay;
    delayElapsed = delay;
  }
  Goto(position + dt);
  // Only this path kills on completion. A nested tween stays alive when complete, so its sequence
  // can play it again or backwards.
  if (complete && !killed) Kill(false);
}

void Core::ApplyLinear(float t) { Apply(EaseValue(ease, t)); }

void Core::Goto(double t) {
  if (killed) return;
  if (duration <= 0 && loops < 0) loops = 1;  // an endless loop of nothing never ends
  const double full = FullDuration();
  t = std::clamp(t, 0.0, full);
  // Equality counts as forward, so a tween of zero length still fires its callbacks.
  const bool forward = t >= position;
  // Start values are taken before onStart runs, so changes made there do not alter them.
  if (!captured) {
    captured = true;
    Capture();
  }
  if (!started) {
    started = true;
    if (onStart) onStart();
    if (killed) return;
  }
  // With duration 2 and 3 loops, t = 5 gives loop 2 at half way; t = 6 is the end and gives loop
  // 3, one past the last index.
  const bool atEnd = loops >= 0 && t >= full;
  int loop = atEnd ? loops : (duration > 0 ? int(std::floor(t / duration)) : 0);
  auto backwardsIn = [this](int l) { return loopType == LoopType::Yoyo && (l % 2) == 1; };

  // Each loop end passed on the way is applied and reported, so sequences see their items end.
  if (forward) {
    for (int l = completedLoops; l < loop && !killed; ++l) {
      if (l < loop - 1 && l > completedLoops + 100) continue;  // huge steps: skip the middle
      ApplyLinear(backwardsIn(l) ? 0.0f : 1.0f);
      if (onStepComplete) onStepComplete();
    }
    if (killed) return;
  }
  // Moving backwards lowers completedLoops, so a later forward pass reports those loop ends again.
  completedLoops = loop;
  position = t;

  float lin;
  if (atEnd) {
    // A Yoyo tween with 2 loops ends on a backwards loop, so it finishes at its start value.
    lin = backwardsIn(loops - 1) ? 0.0f : 1.0f;
  } else {
    double local = t - double(loop) * duration;
    lin = duration > 0 ? float(local / duration) : 1.0f;
    if (backwardsIn(loop)) lin = 1.0f - lin;
  }
  if (!atEnd || !complete) ApplyLinear(lin);
  if (killed) return;
  if (onUpdate) onUpdate();
  if (atEnd) {
    if (!complete) {
      complete = true;
      // Reported only on reaching the end forwards; leaving the end clears complete, so it can be
      // reported again.
      if (forward && onComplete) {
        auto fn = onComplete;  // the callback may replace itself
        fn();
      }
    }
  } else {
    complete = false;
  }
}

void Core::Kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst && !complete) {
    // An endless tween finishes its current loop: after 3 completed loops it gets 4 and jumps to
    // that end.
    if (loops < 0) loops = completedLoops + 1;
    Goto(FullDuration());
  }
  // Callbacks run by Goto may already have killed it; onKill must run once.
  if (killed) return;
  killed = true;
  if (onKill) {
    auto fn = onKill;
    fn();
  }
}

bool SequenceCore::DependsOn(ObjectId id) const {
  if (Core::DependsOn(id)) return true;
  for (const Item& i : items)
    if (i.tween && i.tween->DependsOn(id)) return true;
  return false;
}

void SequenceCore::Add(double start, std::shared_ptr<Core> tween) {
  tween->nested = true;
  if (tween->loops < 0) {
    log::Warn("TWEEN: an endless loop inside a sequence plays once");
    tween->loops = 1;
  }
  start += tween->delay;  // a nested tween's delay shifts it on the timeline
  tween->delay = 0;
  lastStart = start;
  // A tween added at 1 with delay 0.5 and duration 2 starts at 1.5 and stretches the timeline to
  // at least 3.5.
  duration = std::max(duration, float(start + tween->FullDuration()));
  Item it;
  it.start = start;
  it.tween = std::move(tween);
  // Items with equal starts keep the order they were added in.
  auto pos = std::upper_bound(items.begin(), items.end(), start,
                              [](double s, const Item& i) { return s < i.start; });
  items.insert(pos, std::move(it));
}

void SequenceCore::AddCallback(double start, std::function<void()> fn) {
  Item it;
  it.start = start;
  it.callback = std::move(fn);
  // lastStart stays as it is, so a Join after a callback still lines up with the last tween.
  duration = std::max(duration, float(start));
  auto pos = std::upper_bound(items.begin(), items.end(), start,
                              [](double s, const Item& i) { return s < i.start; });
  items.insert(pos, std::move(it));
}

void SequenceCore::Apply(float eased) { DriveTo(double(eased) * duration); }

// Moves the timeline to s. A restarted loop arrives as a jump back, say from 2 to 0.25, which
// rewinds later items and re-arms the callbacks after that point.
void SequenceCore::DriveTo(double s) {
  const bool forward = s >= drivenTo;
  auto visit = [&](Item& it) {
    if (killed) return;
    if (it.callback) {
      if (forward) {
        if (!it.fired && s >= it.start) {
          it.fired = true;
          auto fn = it.callback;
          fn();
        }
      } else if (s < it.start) {
        it.fired = false;
      }
      return;
    }
    Core& c = *it.tween;
    if (c.killed || c.TargetGone()) return;
    double local = s - it.start;
    if (local < 0) {
      // Not reached yet: leave its target alone, unless going back past an item that ran.
      if (forward || !c.started || c.position == 0) return;
      local = 0;
    }
    // The timeline's float sums can stop a hair short of an item's end (0.8 + 1.0 ends at
    // 0.99999994 into the second item): within a microsecond the end counts, so it completes.
    if (local >= c.FullDuration() - 1e-6) local = c.FullDuration();
    // A finished item is not written again, so it does not overwrite a later item on the same
    // target.
    if (c.started && local == c.position) return;  // unchanged
    c.Goto(local);
  };
  // Forwards in timeline order, backwards in reverse, so the right item writes last.
  if (forward) {
    for (size_t i = 0; i < items.size(); ++i) visit(items[i]);
  } else {
    for (size_t i = items.size(); i-- > 0;) visit(items[i]);
  }
  drivenTo = s;
}

}  // namespace tween_detail

using tween_detail::Core;

// A sequence is killed whole if any item depends on target. Null matches nothing and returns 0.
int Tween::KillTweensOf(const Object* target, bool complete) {
  if (!target) return 0;
  ObjectId id = target->Id();
  auto copy = tween_detail::Active();
  int n = 0;
  for (auto& c : copy) {
    if (c->killed || c->nested || !c->DependsOn(id)) continue;
    c->Kill(complete);
    ++n;
  }
  return n;
}

void Tween::KillAll(bool complete) {
  auto copy = tween_detail::Active();
  for (auto& c : copy)
    if (!c->nested) c->Kill(complete);
  std::erase_if(tween_detail::Active(), [](const std::shared_ptr<Core>& c) { return c->killed; });
}

int Tween::ActiveCount() {
  int n = 0;
  for (auto& c : tween_detail::Active())
    if (!c->killed && !c->nested) ++n;
  return n;
}

// ---- Sequence ----

Sequence Sequence::Create() {
  Sequence s;
  // Runs from the next frame step, so items must be added before then or during its delay.
  auto c = std::make_shared<tween_detail::SequenceCore>();
  s.core_ = c;
  tween_detail::Register(c);
  return s;
}

tween_detail::SequenceCore* Sequence::Seq() const {
  return static_cast<tween_detail::SequenceCore*>(core_.get());
}

Sequence& Sequence::Add(double at, const std::shared_ptr<Core>& c, bool join) {
  auto* seq = Seq();
  if (!seq || !c) return *this;
  if (seq->started || seq->killed) {
    log::Warn("TWEEN: a sequence that has started takes no more items");
    return *this;
  }
  if (c->started || c->nested || c->killed || c.get() == seq) {
    log::Warn("TWEEN: only a fresh tween can join a sequence");
    return *this;
  }
  seq->Add(join ? seq->lastStart : at, c);
  return *this;
}

Sequence& Sequence::Append(const Tween& t) { return Add(Seq() ? Seq()->duration : 0, t.core(), false); }
Sequence& Sequence::Append(const Sequence& s) { return Add(Seq() ? Seq()->duration : 0, s.core(), false); }
Sequence& Sequence::Join(const Tween& t) { return Add(0, t.core(), true); }
Sequence& Sequence::Join(const Sequence& s) { return Add(0, s.core(), true); }
Sequence& Sequence::Insert(float at, const Tween& t) { return Add(std::max(0.0f, at), t.core(), false); }
Sequence& Sequence::Insert(float at, const Sequence& s) { return Add(std::max(0.0f, at), s.core(), false); }

// Only the end moves, so the gap shows before the next Append.
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* seq = Seq(); seq && !seq->started) seq->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  auto* seq = Seq();
  if (!seq || seq->started) return *this;
  seconds = std::max(0.0f, seconds);
  // Shifting every start equally keeps the items sorted.
  for (auto& it : seq->items) it.start += seconds;
  seq->lastStart += seconds;
  seq->duration += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* seq = Seq(); seq && !seq->started) seq->AddCallback(seq->duration, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (auto* seq = Seq(); seq && !seq->started) seq->AddCallback(std::max(0.0f, at), std::move(fn));
  return *this;
}

}  // namespace engine
