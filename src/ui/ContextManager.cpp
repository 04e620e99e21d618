/*
 * Keeps open dialogs as a stack of contexts and tells their views when they enter, pause, resume
 * or exit. The stack holds only contexts; UIManager supplies the views by view type. Callbacks may
 * push or pop while a method here runs, so the stack is read again after them.
 */
#include "ui/ContextManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "ui/BaseView.h"
#include "ui/TouchToCloseMask.h"
#include "ui/UIManager.h"

ContextManager& ContextManager::Instance() {
  static ContextManager m;
  return m;
}

void ContextManager::Push(const ContextPtr& next) {
  if (!next) return;
  if (std::find(stack_.begin(), stack_.end(), next) != stack_.end()) {
    engine::log::Error("UI: context {} is already on the view stack; push ignored", next->ViewType().ToString());
    return;
  }
  ContextPtr below = stack_.empty() ? nullptr : stack_.back();
  BaseView* belowView = below ? ViewOf(UIManager::Instance().GetCachedUI(below->ViewType())) : nullptr;
  // The view below pauses before the new one is built or entered.
  if (belowView) belowView->OnPause(below);
  stack_.push_back(next);
  engine::GameObject* go = UIManager::Instance().GetSingleUI(next->ViewType());
  BaseView* view = ViewOf(go);
  if (go && !view) {
    engine::log::Error("UI: template {} has no view component", next->ViewType().ToString());
    UIManager::Instance().DestroySingleUI(next->ViewType());
  }
  if (!view) {
    // No view was made: the context must not stay. It closes as a pop would close it: its
    // close callback runs (the flow after the dialog goes on), then the top view comes back.
    stack_.erase(std::find(stack_.begin(), stack_.end(), next));
    // May push another dialog, so the top is looked up only afterwards.
    if (auto cb = next->closeCallback) cb();
    if (stack_.empty()) return;
    ContextPtr now = stack_.back();
    if (BaseView* again = ViewOf(UIManager::Instance().GetCachedUI(now->ViewType()))) again->OnResume(now);
    return;
  }
  view->OnEnter(next);
}

void ContextManager::Pop() {
  if (stack_.empty()) return;
  ContextPtr top = stack_.back();
  // Removed before OnExit, so a close callback that pushes builds on the stack without this
  // context. That new context is then the one resumed below.
  stack_.pop_back();
  if (BaseView* v = ViewOf(UIManager::Instance().GetCachedUI(top->ViewType()))) v->OnExit(top);
  else engine::log::Info("UI: {} closed without a live view", top->ViewType().ToString());
  if (stack_.empty()) return;
  ContextPtr now = stack_.back();
  if (BaseView* v = ViewOf(UIManager::Instance().GetCachedUI(now->ViewType()))) v->OnResume(now);
}

ContextPtr ContextManager::PeekOrNull() const { return stack_.empty() ? nullptr : stack_.back(); }

// Drops the contexts without OnExit or close callbacks; the views are not touched.
void ContextManager::Clear() { stack_.clear(); }

void TouchToCloseMask::OnPointerClick(engine::PointerEventData&) { ContextManager::Instance().Pop(); }
