/*
 * Holds input steps keyed by frame number and plays them into Input as the frame loop reaches each
 * frame. Load turns JSON events into the same calls that code-built scripts use, and those calls
 * insert steps into one shared multimap. Feed takes out the steps of exactly the frame it is given
 * and passes them to Input, the device clock or App, so it has to run before Input::BeginFrame for
 * them to count in that frame.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/app/App.h"
#include "engine/core/Device.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Storage.h"

namespace engine {

using nlohmann::json;

namespace {
enum class StepKind { Down, Move, Up, Cancel, TapObject, Text, Back, Key, Clock, End, Screenshot };
// The text field serves three kinds of step: typed text, the path of a tapped object, and the file
// name of a screenshot.
struct Step {
  StepKind kind;
  int finger = 0;
  glm::vec2 pos{0};
  std::string text;
  double seconds = 0;  // Clock
  engine::Key key = engine::Key::Back;
};
// A multimap keeps equal keys in insertion order, so the steps of one frame run in the order they
// were added.
std::multimap<int, Step> g_steps;
bool g_skipHeld = false;
std::optional<std::filesystem::path> g_screenshot;

// Leaves out untouched unless both coordinates can be read.
bool ReadPoint(const json& v, glm::vec2& out) {
  float x = 0, y = 0;
  if (!v.is_array() || v.size() != 2 || !JsonAs(v[0], x) || !JsonAs(v[1], y)) return false;
  out = {x, y};
  return true;
}
}  // namespace

bool ScriptedInput::LoadFile(const std::filesystem::path& file) {
  // A FIFO or a device would block the boot until something writes to it.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    log::Error("INPUT: script {} is not a regular file; refused", file.string());
    return false;
  }
  auto text = Storage::Read(file);
  if (!text) {
    log::Error("INPUT: cannot read script {}", file.string());
    return false;
  }
  // Parses without exceptions; a syntax error comes back as a discarded value.
  auto j = json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    log::Error("INPUT: script {} is not JSON", file.string());
    return false;
  }
  return Load(j);
}

// Fails just when there is no event list; a bad event is logged and skipped. The steps are added
// to those already waiting, so call Clear first to replace a script.
bool ScriptedInput::Load(const json& script) {
  if (!script.is_object() || !script.contains("events") || !script["events"].is_array()) {
    log::Error("INPUT: a script needs an \"events\" list");
    return false;
  }
  g_skipHeld = false;
  if (auto it = script.find("skipHeldFrames"); it != script.end()) {
    if (it->is_boolean()) g_skipHeld = it->get<bool>();
    else log::Warn("INPUT: \"skipHeldFrames\" is not true or false; held frames count");
  }
  int n = 0;
  for (const json& e : script["events"]) {
    if (!e.is_object()) {
      log::Warn("INPUT: script event without a frame skipped: {}", e.dump());
      continue;
    }
    JsonReader r(e, "INPUT: script event " + e.dump());
    int f = -1;
    if (!r.Read("frame", f, 0, kMaxFrame)) {
      log::Warn("INPUT: script event without a frame skipped: {}", e.dump());
      continue;
    }
    int finger = r.Get("finger", 0);
    glm::vec2 p, q;
    // The first kind that matches wins, and a kind whose value has the wrong shape falls through
    // to the next. Normalized taps become pixels here, with the screen size at load time: [0.5,
    // 0.2] on 1080 by 1920 gives (540, 384). For cancel, back and end the key's presence is enough
    // and its value is not read.
    if (e.contains("tap") && ReadPoint(e["tap"], p)) Tap(f, p, finger);
    else if (e.contains("tapNormalized") && ReadPoint(e["tapNormalized"], p))
      Tap(f, {p.x * Screen::width(), p.y * Screen::height()}, finger);
    else if (const json* d = r.Object("drag"); d && ReadPoint(d->value("from", json()), p) &&
                                                ReadPoint(d->value("to", json()), q)) {
      int frames = JsonReader(*d, "INPUT: script drag " + d->dump()).Get("frames", 10);
      // Just the warning; Drag itself does the cutting.
      if (frames > kMaxDragFrames) log::Warn("INPUT: a drag of {} frames is cut to {}", frames, kMaxDragFrames);
      Drag(f, p, q, frames, finger);
    } else if (e.contains("tapObject") && e["tapObject"].is_string()) TapObject(f, e["tapObject"].get<std::string>());
    else if (e.contains("down") && ReadPoint(e["down"], p)) Down(f, p, finger);
    else if (e.contains("move") && ReadPoint(e["move"], p)) Move(f, p, finger);
    else if (e.contains("up") && ReadPoint(e["up"], p)) Up(f, p, finger);
    else if (e.contains("text") && e["text"].is_string()) Text(f, e["text"].get<std::string>());
    else if (e.contains("cancel")) g_steps.insert({f, {StepKind::Cancel, finger, {}, {}}});
    else if (e.contains("back")) Back(f);
    else if (e.contains("screenshot") && e["screenshot"].is_string()) {
      std::filesystem::path png = e["screenshot"].get<std::string>();
      if (png.extension() != ".png") {
        log::Warn("INPUT: a screenshot step needs a .png file: {}", e.dump());
        continue;
      }
      Screenshot(f, png);
    }
    else if (e.contains("key") && e["key"].is_string() && KeyFromName(e["key"].get<std::string>()))
      PressKey(f, *KeyFromName(e["key"].get<std::string>()));
    else if (double s = 0; e.contains("clock") && JsonAs(e["clock"], s) && std::isfinite(s) &&
                           std::abs(s) <= kMaxClockJump)
      Clock(f, s);
    else if (e.contains("end")) End(f);
    else {
      log::Warn("INPUT: script event not understood: {}", e.dump());
      continue;
    }
    ++n;
  }
  log::Info("INPUT: script with {} events", n);
  return true;
}

void ScriptedInput::Clear() {
  g_steps.clear();
  g_skipHeld = false;
  g_screenshot.reset();
}
bool ScriptedInput::SkipsHeldFrames() { return g_skipHeld; }
// Turns false once the last waiting step has been fed. A step added for a frame that has already
// passed stays in the map and keeps this true.
bool ScriptedInput::Active() { return !g_steps.empty(); }

void ScriptedInput::Down(int f, glm::vec2 p, int finger) { g_steps.insert({f, {StepKind::Down, finger, p, {}}}); }
void ScriptedInput::Move(int f, glm::vec2 p, int finger) { g_steps.insert({f, {StepKind::Move, finger, p, {}}}); }
void ScriptedInput::Up(int f, glm::vec2 p, int finger) { g_steps.insert({f, {StepKind::Up, finger, p, {}}}); }
// The up waits one frame, so the press and the release are each seen in a frame of their own.
void ScriptedInput::Tap(int f, glm::vec2 p, int finger) {
  Down(f, p, finger);
  Up(f + 1, p, finger);
}
void ScriptedInput::Drag(int f, glm::vec2 from, glm::vec2 to, int frames, int finger) {
  // Zero or a negative count becomes one move, so the finger still reaches the end point before it
  // lifts.
  frames = std::clamp(frames, 1, kMaxDragFrames);
  Down(f, from, finger);
  // A drag from x 0 to 100 over 4 frames at frame 50 goes down at 50, moves to 25, 50, 75 and 100
  // in frames 51 to 54, and lifts at 55.
  for (int i = 1; i <= frames; ++i) Move(f + i, from + (to - from) * (float(i) / frames), finger);
  Up(f + frames + 1, to, finger);
}
void ScriptedInput::TapObject(int f, const std::string& path) {
  g_steps.insert({f, {StepKind::TapObject, 0, {}, path}});
}
void ScriptedInput::Text(int f, const std::string& t) { g_steps.insert({f, {StepKind::Text, 0, {}, t}}); }
void ScriptedInput::Back(int f) { g_steps.insert({f, {StepKind::Back, 0, {}, {}}}); }
void ScriptedInput::Screenshot(int f, const std::filesystem::path& png) {
  g_steps.insert({f, {StepKind::Screenshot, 0, {}, png.string()}});
}
// Hands the path over and clears it, so one step yields one picture.
std::optional<std::filesystem::path> ScriptedInput::TakeScreenshot() { return std::exchange(g_screenshot, std::nullopt); }
void ScriptedInput::PressKey(int f, engine::Key k) {
  Step s{StepKind::Key, 0, {}, {}};
  s.key = k;
  g_steps.insert({f, s});
}
void ScriptedInput::Clock(int f, double seconds) {
  Step s{StepKind::Clock, 0, {}, {}};
  s.seconds = seconds;
  g_steps.insert({f, s});
}
void ScriptedInput::End(int f) { g_steps.insert({f, {StepKind::End, 0, {}, {}}}); }

void ScriptedInput::Feed(int frame) {
  auto range = g_steps.equal_range(frame);
  // New steps wait here until the loop is done. The range ends at the next step already in the
  // map, say frame 90, so an up inserted for frame 31 while frame 30 is fed would land inside the
  // range and be both fed and erased at once.
  std::vector<Step> later;
  for (auto it = range.first; it != range.second; ++it) {
    const Step& s = it->second;
    switch (s.kind) {
      case StepKind::Down: Input::FeedDown(s.finger, s.pos); break;
      case StepKind::Move: Input::FeedMove(s.finger, s.pos); break;
      case StepKind::Up: Input::FeedUp(s.finger, s.pos); break;
      case StepKind::Text: Input::FeedText(s.text); break;
      case StepKind::Cancel: Input::FeedCancel(s.finger); break;
      case StepKind::Back: Input::FeedKey(Key::Back); break;
      // Holds a single path, so with two screenshot steps in one frame the last one wins.
      case StepKind::Screenshot: g_screenshot = s.text; break;
      case StepKind::Key: Input::FeedKey(s.key); break;
      case StepKind::Clock:
        log::Info("INPUT: scripted clock jump of {} s", s.seconds);
        Device::JumpClock(s.seconds);
        // A clock jump does not pass through Input::BeginFrame, which records the other steps, so
        // it is recorded here.
        InputRecorder::Clock(frame, s.seconds);
        break;
      case StepKind::End:
        log::Info("INPUT: the script ends the run at frame {}", frame);
        App::Quit(0);
        break;
      case StepKind::TapObject: {
        GameObject* go = GameObject::Find(s.text);
        // The object is looked up when the step is fed, not when the script loads, so it may be
        // created or moved in between. If it is missing or has no screen position, the tap is
        // dropped with a warning.
        auto pos = go ? Input::LocateObject(go) : std::nullopt;
        if (!pos) {
          log::Warn("INPUT: scripted tap: no object on screen at \"{}\"", s.text);
          break;
        }
        Input::FeedDown(0, *pos);
        // Lifts at the point that was pressed, even if the object has moved by the next frame.
        later.push_back({StepKind::Up, 0, *pos, {}});
        break;
      }
    }
  }
  // Erase before inserting, for the same reason: the range would take the new steps with it.
  g_steps.erase(range.first, range.second);
  for (auto& s : later) g_steps.insert({frame + 1, s});
}

}  // namespace engine
