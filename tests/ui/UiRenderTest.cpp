// Real OpenGL under Xvfb: the UI pass draws images over the cleared frame.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/app/FrameHooks.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace {

class UiRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    storage_ = MakeTempDir("uirender");
    engine::AppOptions o;
    o.headless = false;
    o.fixedDt = 1.0 / 60.0;
    o.width = 270;
    o.height = 480;
    o.seed = 1;
    o.storage = storage_;
    o.assets = SourceDir() / "assets";
    ASSERT_TRUE(engine::App::Init(o));
  }
  void TearDown() override {
    engine::App::Shutdown();
    std::filesystem::remove_all(storage_);
  }
  // RGBA of the back buffer after the frame's passes (read before the swap).
  glm::u8vec4 Pixel(int x, int y) {
    glm::u8vec4 p;
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
  }
  std::filesystem::path storage_;
};

engine::Image* MakeImage(engine::GameObject* parent, const char* name, glm::vec4 color) {
  auto* g = engine::GameObject::Create(name, parent);
  g->AddComponent<engine::RectTransform>();
  auto* img = g->AddComponent<engine::Image>();
  img->color = color;
  return img;
}

TEST_F(UiRender, ImagesFillsAndCanvasGroupAlphaReachThePixels) {
  auto* root = engine::GameObject::Create("UIRoot");
  root->AddComponent<engine::Canvas>();
  // Full-screen red backdrop, a half-filled green bar over the lower half, and a blue square
  // faded to nothing by its canvas group.
  auto* bg = MakeImage(root, "bg", {1, 0, 0, 1});
  bg->gameObject()->GetComponent<engine::RectTransform>()->Stretch();
  auto* bar = MakeImage(root, "bar", {0, 1, 0, 1});
  auto* brt = bar->gameObject()->GetComponent<engine::RectTransform>();
  brt->anchorMin = {0, 0};
  brt->anchorMax = {1, 0.5f};
  brt->Stretch();
  brt->anchorMax = {1, 0.5f};
  bar->type = engine::ImageType::Filled;
  bar->fillAmount = 0.5f;
  auto* faded = MakeImage(root, "faded", {0, 0, 1, 1});
  faded->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
  faded->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta = {400, 400};
  glm::u8vec4 left, right, top, mid;
  // Read the frame after every pass and before the swap.
  int hook = engine::FrameHooks::AddRender(1000, [&](const engine::RenderTarget&) {
    left = Pixel(30, 100), right = Pixel(240, 100), top = Pixel(135, 400), mid = Pixel(135, 300);
  });
  engine::App::RunFrames(2);
  engine::FrameHooks::Remove(hook);
  EXPECT_GT(left.g, 200);
  EXPECT_LT(left.r, 50);
  EXPECT_GT(right.r, 200);
  EXPECT_GT(top.r, 200);
  EXPECT_GT(mid.r, 200) << "the faded square must not show";
  EXPECT_LT(mid.b, 50);
}

}  // namespace
