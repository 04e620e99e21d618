/*
 * Keeps handlers in two separate maps, one for events with data and one for events without, so the
 * same key can exist in both. Dispatch calls the handlers of one map in the order they were added.
 */
#include "frame/EventManager.h"

#include <algorithm>

namespace VERodo {

namespace {
template <class F>
using List = std::vector<std::pair<const void*, F>>;
std::map<std::string, List<EventManager::DataAction>> g_eventDataList;
std::map<std::string, List<EventManager::Action>> g_eventList;

template <class M>
void Remove(M& map, const std::string& key, const void* id) {
  auto it = map.find(key);
  if (it == map.end()) return;
  auto& l = it->second;
  // Searches from the back, so an owner that registered twice loses its newest handler first and
  // needs one removal per registration.
  for (auto r = l.rbegin(); r != l.rend(); ++r)
    if (r->first == id) {
      // A reverse iterator's base lies one element further on, hence the step before converting it
      // for erase.
      l.erase(std::next(r).base());
      break;
    }
  // Dropping empty lists makes HasKey mean that at least one handler remains.
  if (l.empty()) map.erase(it);
}
}  // namespace

const char* EventKeyName(EventKey k) {
  switch (k) {
    case EventKey::Currency: return "Currency";
    case EventKey::Done: return "Done";
    case EventKey::IsPause: return "IsPause";
    case EventKey::ChangePage: return "ChangePage";
  }
  return "";
}

void EventManager::AddListener(const std::string& key, const void* id, DataAction a) {
  g_eventDataList[key].emplace_back(id, std::move(a));
}
void EventManager::AddListener(const std::string& key, const void* id, Action a) {
  g_eventList[key].emplace_back(id, std::move(a));
}
void EventManager::RemoveListener(const std::string& key, const void* id, bool dataMap) {
  if (dataMap) Remove(g_eventDataList, key, id);
  else Remove(g_eventList, key, id);
}
void EventManager::DispatchListener(const std::string& key, const std::any& data) {
  auto it = g_eventDataList.find(key);
  if (it == g_eventDataList.end()) return;
  // Iterates a copy so that handlers may add or remove listeners; such changes take effect from
  // the next dispatch.
  auto copy = it->second;
  for (auto& [id, f] : copy) f(data);
}
void EventManager::DispatchListener(const std::string& key) {
  auto it = g_eventList.find(key);
  if (it == g_eventList.end()) return;
  auto copy = it->second;
  for (auto& [id, f] : copy) f();
}
bool EventManager::HasKey(const std::string& key, bool dataMap) {
  return dataMap ? g_eventDataList.count(key) > 0 : g_eventList.count(key) > 0;
}
void EventManager::Clear() {
  g_eventDataList.clear();
  g_eventList.clear();
}

}  // namespace VERodo
