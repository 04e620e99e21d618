#pragma once
// The view stack. Push pauses the view below and enters the new one; Pop exits the top view
// (running its close callback) and resumes the one below. A push whose view cannot be made is
// dropped (the view below is resumed again), and a context already on the stack is never
// pushed twice. Views of contexts below the top are only ever looked up in the cache: a view
// is never built just to be paused, resumed or exited.
#include <vector>

#include "ui/BaseContext.h"

class ContextManager {
 public:
  static ContextManager& Instance();

  void Push(const ContextPtr& nextContext);
  void Pop();
  ContextPtr PeekOrNull() const;
  void Clear();
  bool HaveActiveWindow() const { return !stack_.empty(); }
  int Count() const { return int(stack_.size()); }

 private:
  std::vector<ContextPtr> stack_;
};
