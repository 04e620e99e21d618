#include "engine/platform/Attribution.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/app/FrameHooks.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {
struct State {
  bool hooked = false;
  bool started = false;
  bool reported = false;  // the first callback after Start has run
  int startFrame = 0;
  std::string lastText;   // the text the last callback saw
  std::function<void()> cb;
};
State& Sdk() {
  static State s;
  return s;
}

// Like the real SDK: one callback once attribution has been looked up, then one more
// whenever a different text arrives (a late install referrer), never one per frame.
void Pump() {
  State& s = Sdk();
  if (!s.started || !s.cb || Time::frameCount() <= s.startFrame) return;
  std::string text = Attribution::GetAttributionText();
  if (s.reported && text == s.lastText) return;
  s.reported = true;
  s.lastText = std::move(text);
  auto cb = s.cb;  // the callback may unregister itself
  cb();
}
}  // namespace

void Attribution::Start() {
  State& s = Sdk();
  if (!s.hooked) {
    s.hooked = true;
    FrameHooks::AddPreUpdate(Pump);
  }
  s.started = true;
  s.reported = false;
  s.startFrame = Time::frameCount();
}

void Attribution::SetAttributionCallback(std::function<void()> cb) { Sdk().cb = std::move(cb); }
void Attribution::UnregisterAttributionCallback() { Sdk().cb = nullptr; }
bool Attribution::HasCallback() { return static_cast<bool>(Sdk().cb); }

std::string Attribution::GetAttributionText() {
  std::string text = Config::GetString("attribution_text", "");
  if (!text.empty()) return text;
  auto file = Storage::Path("attribution.json");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return "";
  auto body = Storage::Read(file);
  return body ? *body : "";
}

void Attribution::SendStandardEvent(int eventType, const std::string& name, const std::string& key, int value) {
  nlohmann::ordered_json j;
  j["type"] = eventType;
  j["name"] = name;
  j[key] = value;
  std::ofstream out(Storage::Path("attribution_events.log"), std::ios::app);
  if (!out) {
    log::Error("ATTRIBUTION: cannot write {}", Storage::Path("attribution_events.log").string());
    return;
  }
  out << j.dump() << '\n';
}

void Attribution::Reset() {
  bool hooked = Sdk().hooked;
  Sdk() = State();
  Sdk().hooked = hooked;
}

}  // namespace engine
