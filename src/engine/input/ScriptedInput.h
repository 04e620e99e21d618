#pragma once
// Touches, taps on objects by path, typed text and the back key, fed by frame number from a
// JSON script (--script FILE) or built in code by tests and bots:
// {"events": [
//   {"frame": 30, "tap": [540, 960]},                       pixels, origin bottom-left
//   {"frame": 40, "tapNormalized": [0.5, 0.2]},
//   {"frame": 50, "drag": {"from": [100,100], "to": [500,900], "frames": 20}},
//   {"frame": 60, "tapObject": "UIRoot/Canvas/PlayButton"},
//   {"frame": 70, "down": [x, y], "finger": 1}, {"frame": 71, "move": [x,y]}, {"frame": 72, "up": [x,y]},
//   {"frame": 80, "text": "Nick"}, {"frame": 90, "back": true}, {"frame": 91, "key": "Return"},
//   {"frame": 95, "clock": -604800},                        moves the device clock by S seconds
//   {"frame": 97, "screenshot": "shot.png"},                PNG of that frame (window backend)
//   {"frame": 99, "end": true}]}                            ends the run after this frame (exit 0)
// With "skipHeldFrames": true beside "events", frames count as --frames does: frames stepped
// while a network answer holds the boot (the time service) do not move the script on, so a
// slow lookup cannot make the taps land before their screen is there.
// A field of the wrong type is logged and takes its default; the file must be a regular file.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class ScriptedInput {
 public:
  // A drag holds one step per frame: a longer one (a typo, a hostile script) is cut to this.
  static constexpr int kMaxDragFrames = 3600;
  // Frame numbers beyond this are refused, so a step's frame plus a drag cannot overflow.
  static constexpr int kMaxFrame = 1'000'000'000;
  // A clock step moves the clock at most this far (about a century) either way.
  static constexpr double kMaxClockJump = 3.2e9;

  static bool LoadFile(const std::filesystem::path& file);
  static bool Load(const nlohmann::json& script);
  static void Clear();
  static bool Active();

  // Code-built steps, at an absolute frame number.
  static void Down(int frame, glm::vec2 pos, int finger = 0);
  static void Move(int frame, glm::vec2 pos, int finger = 0);
  static void Up(int frame, glm::vec2 pos, int finger = 0);
  static void Tap(int frame, glm::vec2 pos, int finger = 0);  // down, up one frame later
  static void Drag(int frame, glm::vec2 from, glm::vec2 to, int frames, int finger = 0);
  static void TapObject(int frame, const std::string& path);
  static void Text(int frame, const std::string& text);
  static void Back(int frame);
  static void Screenshot(int frame, const std::filesystem::path& png);
  static void PressKey(int frame, engine::Key key);
  static void Clock(int frame, double seconds);
  static void End(int frame);

  // Called by the frame loop before Input::BeginFrame with the frame about to run.
  static void Feed(int frame);
  // The loaded script asked to skip held frames (see above).
  static bool SkipsHeldFrames();
  // The screenshot a step of the frame just fed asks for, once (the frame loop writes it after
  // drawing the frame).
  static std::optional<std::filesystem::path> TakeScreenshot();
};

}  // namespace engine
