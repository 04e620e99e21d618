#pragma once
// The numbered event bus. Main thread only. Handlers run in registration order; Notify walks
// a copy of the list, so a handler may add or remove handlers (or destroy its owner).
#include <any>
#include <map>
#include <vector>

#include "frame/ZQEventHandler.h"
#include "frame/ZQEventType.h"

namespace engine {
class Component;
}

namespace VERodo {

class ZQEventManager {
 public:
  static ZQEventManager& Instance();

  void AddListener(ZQEventType type, const ZQEventHandler& callback);
  // Removes the last registered occurrence; an emptied entry is removed.
  void RemoveListener(ZQEventType type, const ZQEventHandler& callback);
  void RemoveAllListener(ZQEventType type);
  void Notify(ZQEventType type, const std::any& data = {});
  // After delayTime seconds of game time on owner's routine; at once when delayTime <= 0.
  // Lost when owner is disabled or destroyed first.
  void NotifyDelay(ZQEventType type, std::any data, engine::Component* owner, float delayTime);

  bool HasEntry(ZQEventType type) const { return handlers_.count(type) > 0; }
  size_t HandlerCount(ZQEventType type) const;
  void Clear() { handlers_.clear(); }

 private:
  std::map<ZQEventType, std::vector<ZQEventHandler>> handlers_;
};

}  // namespace VERodo
