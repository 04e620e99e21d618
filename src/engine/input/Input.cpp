/*
 * Queues raw touch, key and text events as they are fed and turns them into one frame's input when
 * BeginFrame runs. The Feed methods just append to the pending lists, and the queries read the
 * lists BeginFrame built, so an event becomes visible at the next BeginFrame. The map of fingers
 * that are down carries over between frames and decides which events count: a second Down, or a
 * Move or Up without a Down, is ignored.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <map>

#include "engine/core/Time.h"
#include "engine/input/InputRecorder.h"

namespace engine {

namespace {
enum class RawKind { Down, Move, Up, Cancel };
struct RawEvent {
  RawKind kind;
  int finger;
  glm::vec2 pos;
};

struct InputState {
  std::vector<RawEvent> pending;  // fed since the last BeginFrame
  std::vector<RawEvent> deferred; // an Up that followed a Down in the same frame
  std::vector<Touch> touches;
  std::vector<Touch> withheld;    // what the block kept from everyone else this frame
  std::map<int, glm::vec2> down;  // fingers currently down, last position
  std::vector<Key> keysPending, keys;
  std::string textPending, text;
  bool blocked = false;
  std::vector<Input::Locator> locators;
};
// The process's one input state: events fed so far, this frame's touches, keys and text.
InputState& Inputs() {
  static InputState s;
  return s;
}
// GetTouch returns a reference, so an index out of range needs an object that outlives the call.
const Touch kNoTouch{};
}  // namespace

int Input::touchCount() { return static_cast<int>(Inputs().touches.size()); }
const Touch& Input::GetTouch(int i) {
  auto& t = Inputs().touches;
  return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : kNoTouch;
}
const std::vector<Touch>& Input::touches() { return Inputs().touches; }

static const Touch* Finger0() {
  for (auto& t : Inputs().touches)
    if (t.fingerId == 0) return &t;
  return nullptr;
}

bool Input::GetMouseButton(int b) {
  const Touch* t = Finger0();
  return b == 0 && t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}
bool Input::GetMouseButtonDown(int b) {
  const Touch* t = Finger0();
  return b == 0 && t && t->phase == TouchPhase::Began;
}
bool Input::GetMouseButtonUp(int b) {
  const Touch* t = Finger0();
  return b == 0 && t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}
// Falls back to the origin when finger 0 is neither in the touch list nor down.
glm::vec2 Input::mousePosition() {
  const Touch* t = Finger0();
  if (t) return t->position;
  auto it = Inputs().down.find(0);
  return it != Inputs().down.end() ? it->second : glm::vec2(0);
}
bool Input::GetKeyDown(Key k) {
  auto& v = Inputs().keys;
  return std::find(v.begin(), v.end(), k) != v.end();
}
const std::string& Input::inputString() { return Inputs().text; }

// Takes effect in the next BeginFrame; the current touch list stays as it is.
void Input::SetTouchBlocked(bool b) { Inputs().blocked = b; }
bool Input::TouchBlocked() { return Inputs().blocked; }
const std::vector<Touch>& Input::blockedTouches() { return Inputs().withheld; }

void Input::FeedDown(int f, glm::vec2 p) { Inputs().pending.push_back({RawKind::Down, f, p}); }
void Input::FeedMove(int f, glm::vec2 p) { Inputs().pending.push_back({RawKind::Move, f, p}); }
void Input::FeedUp(int f, glm::vec2 p) { Inputs().pending.push_back({RawKind::Up, f, p}); }
void Input::FeedCancel(int f) { Inputs().pending.push_back({RawKind::Cancel, f, {}}); }
void Input::FeedKey(Key k) { Inputs().keysPending.push_back(k); }
void Input::FeedText(const std::string& t) { Inputs().textPending += t; }

const char* KeyName(Key k) {
  switch (k) {
    case Key::Back: return "Back";
    case Key::Return: return "Return";
    case Key::Backspace: return "Backspace";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Delete: return "Delete";
    case Key::Home: return "Home";
    case Key::End: return "End";
  }
  return "";
}

// Searches by KeyName so both directions agree. A new key must be added to this list as well as to
// the switch there, or scripts cannot name it.
std::optional<Key> KeyFromName(const std::string& name) {
  for (Key k : {Key::Back, Key::Return, Key::Backspace, Key::Left, Key::Right, Key::Delete, Key::Home, Key::End})
    if (name == KeyName(k)) return k;
  return std::nullopt;
}

namespace {
// What this frame takes in, as --record writes it.
void RecordTakenIn(const InputState& s) {
  // Indexed by RawKind, so the order must match that enum.
  static const char* kinds[] = {"down", "move", "up", "cancel"};
  int frame = Time::frameCount();
  for (const RawEvent& e : s.pending) InputRecorder::Touch(frame, kinds[int(e.kind)], e.finger, e.pos);
  for (Key k : s.keysPending) InputRecorder::Key(frame, KeyName(k));
  InputRecorder::Text(frame, s.textPending);
}
}  // namespace

void Input::BeginFrame() {
  InputState& s = Inputs();
  // Must run before the swaps below empty the pending lists. Deferred ends are not recorded again:
  // they were written in the frame that fed them, and a replay defers them the same way.
  if (InputRecorder::Active()) RecordTakenIn(s);
  // What was fed becomes this frame's keys, and last frame's keys are dropped by the clear; text
  // works likewise.
  s.keys.swap(s.keysPending);
  s.keysPending.clear();
  s.text.swap(s.textPending);
  s.textPending.clear();

  std::vector<RawEvent> events;
  // Deferred ends go first. Their finger is still in the down map, so a new Down for it would be
  // ignored if it were handled before them.
  events.swap(s.deferred);
  events.insert(events.end(), s.pending.begin(), s.pending.end());
  s.pending.clear();

  std::map<int, Touch> frame;  // one touch per finger this frame
  // Positions at the end of the last frame. Deltas are measured from here, so several moves in one
  // frame add up: from x 10, moves to 15 and then 30 report one Moved touch with a delta of 20.
  std::map<int, glm::vec2> prev = s.down;
  for (auto& e : events) {
    auto it = frame.find(e.finger);
    bool began = it != frame.end() && it->second.phase == TouchPhase::Began;
    switch (e.kind) {
      case RawKind::Down:
        if (s.down.count(e.finger)) break;  // already down
        s.down[e.finger] = e.pos;
        frame[e.finger] = {e.finger, e.pos, {0, 0}, TouchPhase::Began};
        break;
      case RawKind::Move:
        if (!s.down.count(e.finger)) break;
        s.down[e.finger] = e.pos;
        // A finger that began this frame stays Began with a zero delta, so the press is not hidden
        // by a move; just its position follows.
        if (began) it->second.position = e.pos;
        else frame[e.finger] = {e.finger, e.pos, e.pos - prev[e.finger], TouchPhase::Moved};
        break;
      case RawKind::Up:
      case RawKind::Cancel:
        if (!s.down.count(e.finger)) break;
        if (began) {
          // Down and up in one frame: report Began now and the end next frame.
          s.deferred.push_back(e);
          break;
        }
        {
          // A cancel is fed without a position, so the last known one is used.
          glm::vec2 pos = e.kind == RawKind::Up ? e.pos : s.down[e.finger];
          frame[e.finger] = {e.finger, pos, pos - prev[e.finger],
                             e.kind == RawKind::Up ? TouchPhase::Ended : TouchPhase::Canceled};
        }
        s.down.erase(e.finger);
        break;
    }
  }
  // A finger that is down but had no event this frame is reported as Stationary. The rest come
  // from the frame map, and the sort puts both groups in finger order.
  s.touches.clear();
  for (auto& [f, pos] : s.down)
    if (!frame.count(f)) s.touches.push_back({f, pos, {0, 0}, TouchPhase::Stationary});
  for (auto& [f, t] : frame) s.touches.push_back(t);
  std::sort(s.touches.begin(), s.touches.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });

  s.withheld.clear();
  if (s.blocked) {
    // Fingers down under the curtain end as cancelled and are forgotten.
    s.withheld.swap(s.touches);
    s.touches.clear();
    // With the finger forgotten, later moves and ups for it are ignored until a new Down arrives,
    // even after the block is lifted.
    s.down.clear();
    s.deferred.clear();
  }
}

// Clears events, touches and the block but keeps the locators, since subsystems register those and
// would otherwise have to do so again.
void Input::Reset() {
  auto locators = std::move(Inputs().locators);
  Inputs() = InputState{};
  Inputs().locators = std::move(locators);
}

void Input::AddObjectLocator(Locator l) { Inputs().locators.push_back(std::move(l)); }

std::optional<glm::vec2> Input::LocateObject(GameObject* go) {
  for (auto& l : Inputs().locators)
    if (auto p = l(go)) return p;
  return std::nullopt;
}

}  // namespace engine
