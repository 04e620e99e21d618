#pragma once
// What a push carries: the view to show, and a callback run when that view exits. Each dialog
// has a subclass that fixes the template path and stores its own arguments.
#include <functional>
#include <memory>

#include "ui/UIType.h"

class BaseContext {
 public:
  explicit BaseContext(UIType viewType, std::function<void()> closeCallback = nullptr)
      : closeCallback(std::move(closeCallback)), viewType_(std::move(viewType)) {}
  virtual ~BaseContext() = default;

  const UIType& ViewType() const { return viewType_; }
  void SetViewType(UIType t) { viewType_ = std::move(t); }

  std::function<void()> closeCallback;

 private:
  UIType viewType_;
};

using ContextPtr = std::shared_ptr<BaseContext>;
