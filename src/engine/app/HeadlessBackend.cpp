/*
 * A backend with no window and no GL: it keeps the size it was given, reports it back, and draws
 * nothing.
 */
#include "engine/app/Backend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
class HeadlessBackend : public Backend {
 public:
  bool Init(int w, int h, const std::string&) override {
    w_ = w;
    h_ = h;
    return true;
  }
  // Leaves quit as it was, so this backend does not end a run by itself.
  void PollEvents(bool&) override {}
  bool HasGL() const override { return false; }
  void BeginFrame() override {}
  void Present() override {}
  // Returns false so the caller can tell that no file exists.
  bool SaveScreenshot(const std::filesystem::path& png) override {
    log::Warn("APP: --screenshot {} needs the window backend; nothing written", png.string());
    return false;
  }
  void Shutdown() override {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }

 private:
  int w_ = 0, h_ = 0;
};
}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace engine
