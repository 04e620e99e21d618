#pragma once
// --record FILE: every touch, key, text and clock jump the frame loop takes in, by the frame
// that takes it in, written at exit as a script that --script plays back. The last step ends
// the run at the frame the recorded one ended, so a replay stops where the original did.
#include <glm/glm.hpp>

#include <filesystem>
#include <string>

namespace engine {

class InputRecorder {
 public:
  static void Start(const std::filesystem::path& file);
  static bool Active();
  // What BeginFrame takes in this frame ("down", "move", "up" or "cancel").
  static void Touch(int frame, const char* kind, int finger, glm::vec2 pos);
  static void Key(int frame, const std::string& name);
  static void Text(int frame, const std::string& text);
  static void Clock(int frame, double seconds);
  // Writes the script (with the end step at endFrame); false when the file cannot be written.
  static bool Finish(int endFrame);
};

}  // namespace engine
