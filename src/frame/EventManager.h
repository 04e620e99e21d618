#pragma once
// The small string-keyed bus. No feature registers on it; it is kept for completeness.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace VERodo {

enum class EventKey { Currency = 0, Done = 1, IsPause = 2, ChangePage = 3 };
const char* EventKeyName(EventKey k);

template <class T>
struct ValueChangedArgs {
  T startValue;
  T endValue;
  ValueChangedArgs(T start, T end) : startValue(std::move(start)), endValue(std::move(end)) {}
};

class EventManager {
 public:
  // Handlers are told apart by a key the caller chooses (its owner), as the bus cannot
  // compare callables.
  using DataAction = std::function<void(const std::any&)>;
  using Action = std::function<void()>;

  static void AddListener(const std::string& key, const void* id, DataAction a);
  static void AddListener(const std::string& key, const void* id, Action a);
  static void RemoveListener(const std::string& key, const void* id, bool dataMap);
  static void AddListener(EventKey k, const void* id, DataAction a) { AddListener(EventKeyName(k), id, std::move(a)); }
  static void AddListener(EventKey k, const void* id, Action a) { AddListener(EventKeyName(k), id, std::move(a)); }
  static void RemoveListener(EventKey k, const void* id, bool dataMap) { RemoveListener(EventKeyName(k), id, dataMap); }
  static void DispatchListener(const std::string& key, const std::any& data);
  static void DispatchListener(const std::string& key);
  static bool HasKey(const std::string& key, bool dataMap);
  static void Clear();
};

}  // namespace VERodo
