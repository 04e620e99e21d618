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
  int startFrame = 0;
  std::function<void()> cb;
};
State& S() {
  static State s;
  return s;
}

void Pump() {
  State& s = S();
  if (!s.started || !s.cb || Time::frameCount() <= s.startFrame) return;
  auto cb = s.cb;  // the callback may unregister itself
  cb();
}
}  // namespace

void Attribution::Start() {
  State& s = S();
  if (!s.hooked) {
    s.hooked = true;
    FrameHooks::AddPreUpdate(Pump);
  }
  s.started = true;
  s.startFrame = Time::frameCount();
}

void Attribution::SetAttributionCallback(std::function<void()> cb) { S().cb = std::move(cb); }
void Attribution::UnregisterAttributionCallback() { S().cb = nullptr; }
bool Attribution::HasCallback() { return static_cast<bool>(S().cb); }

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
  bool hooked = S().hooked;
  S() = State();
  S().hooked = hooked;
}

}  // namespace engine
