#pragma once
// Touches with finger ids and phases; the mouse is finger 0; Escape is the back key.
// Screen positions are pixels with the origin at the bottom-left (y up). Backends and the
// scripted source feed raw events; BeginFrame turns them into this frame's touch list.
#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0};
  glm::vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Back = Escape, Return, Backspace, Left, Right, Delete, Home, End };
// "Back", "Return", ... as scripts and recordings name them.
const char* KeyName(Key k);
std::optional<Key> KeyFromName(const std::string& name);

class Input {
 public:
  static int touchCount();
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool GetMouseButton(int button);      // finger 0 down (button 0 only)
  static bool GetMouseButtonDown(int button);  // finger 0 began this frame
  static bool GetMouseButtonUp(int button);    // finger 0 ended this frame
  static glm::vec2 mousePosition();
  static bool GetKeyDown(Key key);
  static bool BackKeyDown() { return GetKeyDown(Key::Back); }
  static const std::string& inputString();  // text typed this frame

  // While blocked (the loading curtain is up) no touch is reported; fingers that were down
  // end as cancelled.
  static void SetTouchBlocked(bool blocked);
  static bool TouchBlocked();
  // The touches the block withheld this frame, for the layer that blocks them (a full-screen
  // ad's close button). Only presses reach it: a blocked finger is forgotten at once.
  static const std::vector<Touch>& blockedTouches();

  // Raw feeding (backends, scripts, bots). Finger ids are small and stable.
  static void FeedDown(int finger, glm::vec2 pos);
  static void FeedMove(int finger, glm::vec2 pos);
  static void FeedUp(int finger, glm::vec2 pos);
  static void FeedCancel(int finger);
  static void FeedKey(Key key);
  static void FeedText(const std::string& utf8);

  static void BeginFrame();
  static void Reset();

  // Screen centre of an object (UI rect or 3D object), for scripted taps by path. Subsystems
  // register locators; the first that answers wins.
  using Locator = std::function<std::optional<glm::vec2>(GameObject*)>;
  static void AddObjectLocator(Locator l);
  static std::optional<glm::vec2> LocateObject(GameObject* go);
};

// Screen size in pixels and the application switches the framework sets.
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  static float dpi() { return 326.0f; }
  static int sleepTimeout() { return sleepTimeout_; }
  static void SetSleepTimeout(int v) { sleepTimeout_ = v; }

 private:
  static inline int width_ = 1080, height_ = 1920, sleepTimeout_ = -2;
};

}  // namespace engine
