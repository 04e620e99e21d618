#pragma once
// Table refresh bodies (up to 16 MB each) are parsed on one worker thread, never on the frame
// thread; what a parse produced is applied on the frame thread, one table per frame, in the
// order the bodies arrived. The worker touches no table: the work it runs reads only its body.
#include <functional>
#include <memory>

class TableRefreshQueue {
 public:
  // Runs on the frame thread once the parse is done.
  using Apply = std::function<void()>;
  // Runs on the worker; returns the frame-thread step.
  using Parse = std::function<Apply()>;

  // hold is kept until the table has been applied (or dropped).
  static void Submit(Parse parse, std::shared_ptr<void> hold = nullptr);
  // Applies at most one finished table (the frame hook calls it; tests may too).
  static void Poll();
  // Bodies submitted and not yet applied.
  static int Pending();
  // The tables were rebuilt: what was submitted before is not applied.
  static void DropPending();
};
