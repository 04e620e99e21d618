/*
 * Collects the input steps of a run as JSON objects in memory and writes them out as one script in
 * Finish. Start opens the recording, and until then the step methods do nothing. Steps are kept in
 * the order they arrive.
 */
#include "engine/input/InputRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace {
struct Recording {
  bool active = false;
  std::filesystem::path file;
  nlohmann::json events = nlohmann::json::array();
};
Recording& Rec() {
  static Recording r;
  return r;
}
nlohmann::json Point(glm::vec2 p) { return nlohmann::json::array({p.x, p.y}); }
}  // namespace

void InputRecorder::Start(const std::filesystem::path& file) {
  Rec() = Recording{true, file, nlohmann::json::array()};
}

bool InputRecorder::Active() { return Rec().active; }

void InputRecorder::Touch(int frame, const char* kind, int finger, glm::vec2 pos) {
  if (!Rec().active) return;
  nlohmann::json e{{"frame", frame}};
  // Compares the text, not the pointer. A cancel has no position to write.
  if (std::string(kind) == "cancel") e["cancel"] = true;
  else e[kind] = Point(pos);
  // Left out for finger 0, which is what the script loader assumes when the field is missing.
  if (finger != 0) e["finger"] = finger;
  Rec().events.push_back(std::move(e));
}

void InputRecorder::Key(int frame, const std::string& name) {
  if (!Rec().active) return;
  if (name == "Back") Rec().events.push_back({{"frame", frame}, {"back", true}});
  else Rec().events.push_back({{"frame", frame}, {"key", name}});
}

void InputRecorder::Text(int frame, const std::string& text) {
  if (Rec().active && !text.empty()) Rec().events.push_back({{"frame", frame}, {"text", text}});
}

void InputRecorder::Clock(int frame, double seconds) {
  if (Rec().active) Rec().events.push_back({{"frame", frame}, {"clock", seconds}});
}

bool InputRecorder::Finish(int endFrame) {
  Recording& r = Rec();
  // Having nothing to write counts as success.
  if (!r.active) return true;
  // Cleared before the write, so a second Finish does nothing, even after a failed write.
  r.active = false;
  r.events.push_back({{"frame", endFrame}, {"end", true}});
  // The events are moved out of the recording, so the loop and the count below read them from the
  // script. That count includes the end step.
  nlohmann::json script{{"events", std::move(r.events)}};
  // One step a line: a recording stays readable and diffs well.
  std::string text = "{\"events\": [\n";
  bool first = true;
  for (const auto& e : script["events"]) {
    if (!first) text += ",\n";
    first = false;
    text += "  " + e.dump();
  }
  text += "\n]}\n";
  if (!Storage::WriteAtomic(r.file, text)) {
    log::Error("INPUT: the recording {} could not be written", r.file.string());
    return false;
  }
  log::Info("INPUT: {} steps recorded to {}", script["events"].size(), r.file.string());
  return true;
}

}  // namespace engine
