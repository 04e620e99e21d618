#include "ui/BaseView.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "ui/TouchToCloseMask.h"

void BaseView::OnEnter(const ContextPtr& context) {
  if (alreadyInit) return;
  InitOnce(context);
  alreadyInit = true;
  if (engine::GameObject* m = gameObject()->FindChild("mask")) {
    mask = m;
    if (touchMaskToClose && !m->GetComponent<TouchToCloseMask>()) m->AddComponent<TouchToCloseMask>();
  }
}

void BaseView::OnExit(const ContextPtr& context) {
  if (context && context->closeCallback) {
    // Copy first: the callback may push a view whose context replaces this one.
    auto cb = context->closeCallback;
    cb();
  }
}

void BaseView::DestroySelf() { engine::Destroy(gameObject()); }
