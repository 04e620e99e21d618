#pragma once
// A backend owns the window (or none), turns platform events into Input and presents frames.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Init(int width, int height, const std::string& title) = 0;
  virtual void PollEvents(bool& quitRequested) = 0;
  virtual bool HasGL() const = 0;
  virtual void BeginFrame() = 0;   // clears the frame
  virtual void Present() = 0;
  virtual bool SaveScreenshot(const std::filesystem::path& png) = 0;
  virtual void Shutdown() = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

std::unique_ptr<Backend> MakeHeadlessBackend();
std::unique_ptr<Backend> MakeWindowBackend();

}  // namespace engine
