/*
 * Keeps one list of callbacks, each tagged with the phase of the frame it belongs to. The Add
 * functions go through one helper that hands out an id and keeps the list sorted, and the Run
 * functions call the entries of one kind. An entry fills just the callback member that its kind's
 * Run function calls.
 */
#include "engine/app/FrameHooks.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct Hook {
  int id;
  int kind;
  int order;
  FrameHooks::StepFn step;
  FrameHooks::RenderFn render;
  FrameHooks::Fn fn;
};
enum { kFixed, kPostFixed, kPre, kPost, kRender, kEnd };
std::vector<Hook>& Hooks() {
  static std::vector<Hook> h;
  return h;
}
int g_next = 1;

// Ids count up and are not reused, so removing a stale id does nothing. The stable sort keeps
// equal orders in the sequence they were added: orders 100, 0, 100 run as the 0, then the first
// 100, then the second.
int Add(Hook h) {
  int id = g_next++;
  h.id = id;
  auto& v = Hooks();
  v.push_back(std::move(h));
  std::stable_sort(v.begin(), v.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
  return id;
}

template <class F>
void Each(int kind, F f) {
  // A hook added during a pass first runs in the next pass of its kind; one removed during a pass
  // still gets its turn in this one.
  auto copy = Hooks();  // a hook may add or remove hooks
  for (auto& h : copy)
    if (h.kind == kind) f(h);
}
}  // namespace

int FrameHooks::AddFixedStep(StepFn fn) { return Add({0, kFixed, 0, std::move(fn), {}, {}}); }
int FrameHooks::AddPostFixedStep(Fn fn) { return Add({0, kPostFixed, 0, {}, {}, std::move(fn)}); }
int FrameHooks::AddPreUpdate(Fn fn) { return Add({0, kPre, 0, {}, {}, std::move(fn)}); }
int FrameHooks::AddPostUpdate(StepFn fn) { return Add({0, kPost, 0, std::move(fn), {}, {}}); }
int FrameHooks::AddRender(int order, RenderFn fn) { return Add({0, kRender, order, {}, std::move(fn), {}}); }
int FrameHooks::AddEndOfFrame(Fn fn) { return Add({0, kEnd, 0, {}, {}, std::move(fn)}); }

void FrameHooks::Remove(int id) {
  auto& v = Hooks();
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Hook& h) { return h.id == id; }), v.end());
}

void FrameHooks::RunFixedStep(float dt) { Each(kFixed, [dt](Hook& h) { h.step(dt); }); }
void FrameHooks::RunPostFixedStep() { Each(kPostFixed, [](Hook& h) { h.fn(); }); }
void FrameHooks::RunPreUpdate() { Each(kPre, [](Hook& h) { h.fn(); }); }
void FrameHooks::RunPostUpdate(float dt) { Each(kPost, [dt](Hook& h) { h.step(dt); }); }
void FrameHooks::RunRender(const RenderTarget& t) { Each(kRender, [&t](Hook& h) { h.render(t); }); }
void FrameHooks::RunEndOfFrame() { Each(kEnd, [](Hook& h) { h.fn(); }); }

}  // namespace engine
