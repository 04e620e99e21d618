/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL events into Input calls and app
 * pauses, and clears, shows and captures the back buffer. Init has to succeed before the drawing
 * calls, which use the window, context and size it stores. Pointer positions are turned from SDL's
 * top-left origin to a bottom-left one before they reach Input.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <map>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Backend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

class WindowBackend : public Backend {
 public:
  bool Init(int w, int h, const std::string& title) override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      log::Error("APP: no display ({}); run with --headless", SDL_GetError());
      return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window_) {
      // Retry without multisampling: not every driver offers it.
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
      window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    }
    if (!window_) {
      log::Error("APP: cannot open a window: {}", SDL_GetError());
      return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
      log::Error("APP: no OpenGL 3.3 core context: {}", SDL_GetError());
      return false;
    }
    // Interval 0 asks for swaps that do not wait for the display's refresh, so frame pacing cannot
    // rely on Present.
    SDL_GL_SetSwapInterval(0);
    // From here on the size is the real drawable one, not the requested w and h; the viewport,
    // screenshots and pointer conversion all use it.
    SDL_GL_GetDrawableSize(window_, &w_, &h_);
    glViewport(0, 0, w_, h_);
    if (epoxy_has_gl_extension("GL_ARB_multisample") || epoxy_gl_version() >= 13) glEnable(GL_MULTISAMPLE);
    log::Info("APP: window {}x{}, OpenGL {}", w_, h_, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // Keeps SDL from making touch events out of the mouse; otherwise one click would be fed twice,
    // as pointer 0 and as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL_TEXTINPUT events arrive only while text input is started.
    SDL_StartTextInput();
    return true;
  }

  // Drains the whole queue on each call. quit is set on SDL_QUIT but not cleared here.
  void PollEvents(bool& quit) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: quit = true; break;
        // A phone's app may be ended at any time once in the background: pause (and save) first.
        case SDL_APP_WILLENTERBACKGROUND: App::SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: App::SetPaused(false); break;
        case SDL_KEYDOWN:
          // A held key sends repeats; dropping them makes one press feed one key.
          if (e.key.repeat) break;
          // Escape and Android's Back button both mean Key::Back.
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) Input::FeedKey(Key::Back);
          else if (e.key.keysym.sym == SDLK_RETURN) Input::FeedKey(Key::Return);
          else if (e.key.keysym.sym == SDLK_BACKSPACE) Input::FeedKey(Key::Backspace);
          else if (e.key.keysym.sym == SDLK_LEFT) Input::FeedKey(Key::Left);
          else if (e.key.keysym.sym == SDLK_RIGHT) Input::FeedKey(Key::Right);
          else if (e.key.keysym.sym == SDLK_DELETE) Input::FeedKey(Key::Delete);
          break;
        case SDL_TEXTINPUT: Input::FeedText(e.text.text); break;
        // Touches also arrive as mouse events; those carry SDL_TOUCH_MOUSEID and are dropped.
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            Input::FeedDown(0, Flip(e.button.x, e.button.y));
          break;
        case SDL_MOUSEMOTION:
          // Moves are fed whether or not a button is down.
          if (e.motion.which != SDL_TOUCH_MOUSEID) Input::FeedMove(0, Flip(e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            Input::FeedUp(0, Flip(e.button.x, e.button.y));
          break;
        // Only a finger going down may claim a new id; a motion or up from an unknown finger is
        // fed with -1.
        case SDL_FINGERDOWN: Input::FeedDown(FingerId(e.tfinger.fingerId, true), Norm(e.tfinger.x, e.tfinger.y)); break;
        case SDL_FINGERMOTION: Input::FeedMove(FingerId(e.tfinger.fingerId, false), Norm(e.tfinger.x, e.tfinger.y)); break;
        case SDL_FINGERUP: {
          int id = FingerId(e.tfinger.fingerId, false);
          Input::FeedUp(id, Norm(e.tfinger.x, e.tfinger.y));
          // Erased once the up has been fed, which frees the small id for the next finger.
          fingers_.erase(e.tfinger.fingerId);
          break;
        }
        default: break;
      }
    }
  }

  bool HasGL() const override { return true; }

  void BeginFrame() override {
    glViewport(0, 0, w_, h_);
    glClearColor(0.16f, 0.18f, 0.28f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  void Present() override { SDL_GL_SwapWindow(window_); }

  // Reads the back buffer, so it has to run after drawing and before Present: its contents are
  // undefined after a swap.
  bool SaveScreenshot(const std::filesystem::path& png) override {
    std::vector<unsigned char> px(size_t(w_) * h_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Makes the image opaque, since blending can leave other alpha values in the buffer that would
    // show as see-through in the PNG.
    for (auto i = 3u; i < px.size(); i += 4) px[i] = 255;
    // GL returns the bottom row first and PNG stores the top row first. The flag is global to
    // stb_image_write, so it stays on for later writes.
    stbi_flip_vertically_on_write(1);
    bool ok = stbi_write_png(png.c_str(), w_, h_, 4, px.data(), w_ * 4) != 0;
    if (ok) log::Info("APP: screenshot {}", png.string());
    else log::Error("APP: cannot write screenshot {}", png.string());
    return ok;
  }

  // The context goes before its window. The null checks cover an Init that stopped halfway, and
  // clearing the pointers makes a second call do nothing.
  void Shutdown() override {
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    gl_ = nullptr;
    window_ = nullptr;
  }
  int Width() const override { return w_; }
  int Height() const override { return h_; }

 private:
  // Pixel rows run from 0 to h_ - 1, hence the - 1: at height 720, y 0 becomes 719 and y 719
  // becomes 0.
  glm::vec2 Flip(int x, int y) const { return {float(x), float(h_ - 1 - y)}; }
  // SDL gives finger positions as fractions of the window: at 400x800, (0.25, 0.25) becomes (100,
  // 600).
  glm::vec2 Norm(float x, float y) const { return {x * w_, (1.0f - y) * h_}; }
  // SDL's 64-bit finger ids become small stable ids; 0 stays the mouse.
  int FingerId(SDL_FingerID id, bool create) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int small = 1;
    // Finds the lowest id not in use. With 1 and 3 taken, 1 is rejected, then 2 is free and the
    // break leaves before small is raised again.
    for (bool taken = true; taken; ++small) {
      taken = false;
      for (auto& [k, v] : fingers_)
        if (v == small) taken = true;
      if (!taken) break;
    }
    fingers_[id] = small;
    return small;
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  int w_ = 0, h_ = 0;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend() { return std::make_unique<WindowBackend>(); }

}  // namespace engine
