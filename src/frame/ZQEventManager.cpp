/*
 * Keeps a list of handlers per event type and calls them when that event is sent. A type has a map
 * entry only from its first AddListener until its list is emptied, so a missing entry means nobody
 * listens. A delayed event waits in a coroutine on its owner and then takes the same path through
 * Notify.
 */
#include "frame/ZQEventManager.h"

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace VERodo {

const char* ZQEventTypeName(ZQEventType t) {
  switch (t) {
    case ZQEventType::GAME_START: return "GAME_START";
    case ZQEventType::SCENE_LOAD_START: return "SCENE_LOAD_START";
    case ZQEventType::SCENE_LOAD_FINISH: return "SCENE_LOAD_FINISH";
    case ZQEventType::MONEY_CHANGED: return "MONEY_CHANGED";
    case ZQEventType::COIN_CHANGED: return "COIN_CHANGED";
    case ZQEventType::REWARD_ADS_FINISH: return "REWARD_ADS_FINISH";
    case ZQEventType::LEVEL_UP: return "LEVEL_UP";
    case ZQEventType::REFRESH_UI: return "REFRESH_UI";
    case ZQEventType::COIN_NOT_ENOUGH: return "COIN_NOT_ENOUGH";
    case ZQEventType::TRACKING: return "TRACKING";
  }
  return "UNKNOWN";
}

ZQEventManager& ZQEventManager::Instance() {
  static ZQEventManager instance;
  return instance;
}

void ZQEventManager::AddListener(ZQEventType type, const ZQEventHandler& callback) {
  // Duplicates are not filtered: a handler added twice is called twice and needs two removals.
  handlers_[type].push_back(callback);
}

void ZQEventManager::RemoveListener(ZQEventType type, const ZQEventHandler& callback) {
  auto it = handlers_.find(type);
  if (it == handlers_.end()) {
    engine::log::Warn("移除时间回调失败，字典中无此类型事件");
    return;
  }
  auto& list = it->second;
  for (auto r = list.rbegin(); r != list.rend(); ++r) {
    if (*r == callback) {
      // base() points one past the element r stands for, hence the next: with r at index 1,
      // r.base() is index 2 and next(r).base() is index 1. The erase invalidates r, so the loop
      // must end here.
      list.erase(std::next(r).base());
      break;
    }
  }
  if (list.empty()) RemoveAllListener(type);
}

void ZQEventManager::RemoveAllListener(ZQEventType type) { handlers_.erase(type); }

void ZQEventManager::Notify(ZQEventType type, const std::any& data) {
  auto it = handlers_.find(type);
  if (it == handlers_.end()) {
    engine::log::Warn("发送事件： {} 通知失败，无监听者", ZQEventTypeName(type));
    return;
  }
  std::vector<ZQEventHandler> copy = it->second;
  // The owner is checked just before each call, so one destroyed by an earlier handler is skipped.
  // A handler removed during the walk still gets this event; one added waits for the next.
  for (const auto& h : copy)
    if (h.OwnerAlive()) h(data);
}

namespace {
engine::Routine DelayedNotify(ZQEventType type, std::any data, float delay) {
  co_await engine::Seconds(delay);
  ZQEventManager::Instance().Notify(type, data);
}
}  // namespace

void ZQEventManager::NotifyDelay(ZQEventType type, std::any data, engine::Component* owner, float delayTime) {
  if (delayTime <= 0) {
    Notify(type, data);
    return;
  }
  // Only a real delay needs an owner, as the host of the routine.
  if (!owner) {
    engine::log::Warn("EVENT: NotifyDelay without an owner; {} not sent", ZQEventTypeName(type));
    return;
  }
  owner->StartRoutine(DelayedNotify(type, std::move(data), delayTime));
}

size_t ZQEventManager::HandlerCount(ZQEventType type) const {
  auto it = handlers_.find(type);
  return it == handlers_.end() ? 0 : it->second.size();
}

}  // namespace VERodo
