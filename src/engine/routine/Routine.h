#pragma once
// Timed routines as C++20 coroutines:
//   Routine Blink(Handle<Image> img) { while (true) { ...; co_await Seconds(0.5f); } }
//   StartRoutine(Blink(image));
// Waits: NextFrame(), EndOfFrame(), Seconds(t) (game time, scaled), RealSeconds(t),
// Until(pred), WaitRoutine(handle). A coroutine lambda must not capture: pass arguments by value.
// GCC 12 destroys a temporary with a destructor inside a co_await operand twice (a captured
// shared_ptr is released once too often), so Until is awaited through a named local only:
//   auto wait = Until([call] { return call->done; });
//   co_await wait;
// `co_await Until(...)` does not compile.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

class Component;

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;           // target time for the timed waits
    int suspendFrame = 0;       // frame in which the wait began
    std::function<bool()> pred;
    uint64_t id = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  Handle h_ = nullptr;
};

// Refers to a started routine; stays valid (IsRunning() false) after it ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  bool IsRunning() const;
  void Stop();
  uint64_t Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  uint64_t id_ = 0;
};

// Kept trivially copyable: the compiler may copy or destroy an awaiter temporary more than
// once, so a predicate rides along as an owning raw pointer that await_suspend takes over.
struct WaitAwaiter {
  WaitKind kind;
  double amount = 0;
  std::function<bool()>* pred = nullptr;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame}; }
inline WaitAwaiter Seconds(double t) { return {WaitKind::GameSeconds, t}; }
inline WaitAwaiter RealSeconds(double t) { return {WaitKind::RealSeconds, t}; }

// What Until returns: owns the condition until the wait takes it over.
class [[nodiscard]] UntilAwaiter {
 public:
  explicit UntilAwaiter(std::function<bool()> pred)
      : wait_{WaitKind::Until, 0, new std::function<bool()>(std::move(pred))} {}
  UntilAwaiter(UntilAwaiter&& o) noexcept : wait_(o.wait_) { o.wait_.pred = nullptr; }
  UntilAwaiter& operator=(UntilAwaiter&&) = delete;
  ~UntilAwaiter() { delete wait_.pred; }

  // The wait takes the condition over (GCC keeps a copy of what this returns, even a
  // reference, so ownership moves here and await_suspend frees it).
  WaitAwaiter operator co_await() & noexcept { return Release(); }
  // A temporary would be destroyed twice across the suspension; name it first.
  void operator co_await() && = delete;
  // For `WaitAwaiter wait = Until(...)` and for waits built inside a function.
  operator WaitAwaiter() && noexcept { return Release(); }

 private:
  WaitAwaiter Release() noexcept {
    WaitAwaiter w = wait_;
    wait_.pred = nullptr;
    return w;
  }
  WaitAwaiter wait_;
};

inline UntilAwaiter Until(std::function<bool()> pred) { return UntilAwaiter(std::move(pred)); }
// The condition is made in here, not in the caller's co_await operand: safe as a temporary.
inline WaitAwaiter WaitRoutine(RoutineHandle h) {
  return Until([h] { return !h.IsRunning(); });
}

// Owns every running routine; the frame loop resumes them.
class RoutineScheduler {
 public:
  // owner may be null for a routine that only its handle stops.
  static RoutineHandle Start(Component* owner, Routine routine);
  static void Stop(uint64_t id);
  static void StopAllOf(const Component* owner);
  static bool IsRunning(uint64_t id);
  static int RunningCount();

  // Frame loop: after Update (next-frame, timed and conditional waits), and after render.
  static void ResumeFrame();
  static void ResumeEndOfFrame();
  static void Clear();  // destroys every routine (shutdown and tests)
};

}  // namespace engine
