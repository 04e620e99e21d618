#pragma once
// Stand-in for the install-attribution SDK. The attribution text (the JSON the SDK hands
// over) comes from the setting "attribution_text" or, when that is empty, from the file
// "attribution.json" in the storage folder; absent means "not attributed yet". The callback
// runs on the main thread on the first frame after Start, and again, while it stays
// registered, on each frame that finds a different text (a late install referrer).
// Standard events are appended as JSON lines to "attribution_events.log" in the storage folder.
#include <functional>
#include <string>

namespace engine {

class Attribution {
 public:
  static void Start();
  static void SetAttributionCallback(std::function<void()> cb);
  static void UnregisterAttributionCallback();
  static bool HasCallback();
  static std::string GetAttributionText();
  // A standard event of the SDK's type number, named, with one custom value.
  static void SendStandardEvent(int eventType, const std::string& name, const std::string& key, int value);
  static void Reset();  // tests
};

}  // namespace engine
