// Real OpenGL under Xvfb: the shop page, the level's shop before and after "more", the special
// offer, the chest closed and open, both piggy bank views, the no-video notice and the wheel
// mid-spin, at 9:16, 9:19.5 and 3:4, each with its panel and buttons on screen.
// PAIRFALL_DIALOG_SHOTS=DIR also writes the frames as PNG files for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/Profile.h"
#include "dialogs/Chests.h"
#include "dialogs/Shop.h"
#include "dialogs/Wheel.h"
#include "engine/app/App.h"
#include "engine/app/Backend.h"
#include "engine/app/FrameHooks.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "home/HomeWindow.h"
#include "home/state/TimeManager.h"
#include "services/PluginManager.h"
#include "support/MatchFixture.h"
#include "ui/ContextManager.h"
#include "ui/ScreenAdaptation.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

namespace {

struct Size {
  int w, h;
};

class EconomyRender : public MatchTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    MatchTest::SetUp();
    engine::AppOptions o = engine::App::Options();
    engine::App::Shutdown();
    o.headless = false;
    const int div = getenv("PAIRFALL_DIALOG_SHOTS") ? 1 : 2;  // half size unless shots are asked for
    o.width = GetParam().w / div;
    o.height = GetParam().h / div;
    ASSERT_TRUE(engine::App::Init(o));
    TimeManager::Instance().timeStamp = 1'800'000'000;
    PluginManager::ResetForTests();
    PluginManager::Instance().Init();
  }
  void TearDown() override {
    ContextManager::Instance().Clear();
    PluginManager::ResetForTests();
    MatchTest::TearDown();
  }
  // Every shown button below root (and root's rect) lies inside the screen.
  void ExpectOnScreen(engine::GameObject* root, const std::string& what) {
    ASSERT_TRUE(root) << what;
    std::vector<engine::GameObject*> todo{root};
    int w = engine::Screen::width(), h = engine::Screen::height();
    while (!todo.empty()) {
      engine::GameObject* g = todo.back();
      todo.pop_back();
      if (!g || !g->activeInHierarchy()) continue;
      // A scroll view's content is clipped to its viewport: only the viewport must fit.
      if (!g->GetComponent<engine::Mask>())
        for (int i = 0; i < g->ChildCount(); ++i) todo.push_back(g->GetChild(i));
      auto* rt = g->GetComponent<engine::RectTransform>();
      if (!rt || !(g == root || g->GetComponent<engine::Button>())) continue;
      engine::Rect r = rt->ScreenRect();
      EXPECT_GE(r.x, -1) << what << " " << g->name();
      EXPECT_GE(r.y, -1) << what << " " << g->name();
      EXPECT_LE(r.x + r.width, w + 1) << what << " " << g->name();
      EXPECT_LE(r.y + r.height, h + 1) << what << " " << g->name();
    }
  }
  engine::GameObject* TopRoot() {
    auto c = ContextManager::Instance().PeekOrNull();
    return c ? UIManager::Instance().GetCachedUI(c->ViewType()) : nullptr;
  }
  template <class V>
  V* Top() {
    engine::GameObject* g = TopRoot();
    return g ? g->GetComponent<V>() : nullptr;
  }
  void Shot(const std::string& name, engine::GameObject* check) {
    ExpectOnScreen(check, name);
    const char* dir = getenv("PAIRFALL_DIALOG_SHOTS");
    if (!dir) return;
    std::string file = std::string(dir) + "/" + name + "_" + std::to_string(GetParam().w) + "x" +
                       std::to_string(GetParam().h) + ".png";
    int hook = engine::FrameHooks::AddRender(1000, [file](const engine::RenderTarget&) {
      engine::App::GetBackend()->SaveScreenshot(file);
    });
    Frames(1);
    engine::FrameHooks::Remove(hook);
  }
  void Reset() {
    while (ContextManager::Instance().HaveActiveWindow()) ContextManager::Instance().Pop();
    Frames(2);
  }
  template <class C, class... A>
  void Push(A&&... a) {
    ContextManager::Instance().Push(std::make_shared<C>(std::forward<A>(a)...));
  }
};

TEST_P(EconomyRender, TheShopOffersChestsPiggyAndWheelReadOnScreen) {
  // The home shop page as a new player opens it.
  HomeWindow::startPage = 0;
  engine::SceneManager::LoadScene(1);
  ASSERT_TRUE(RunUntil([] { return HomeWindow::Instance() != nullptr; }, 30));
  Frames(10);
  engine::GameObject* page = HomeWindow::Instance()->shopView.Get();
  Shot("shop_page", page ? page->FindChild("Content") : nullptr);
  HomeWindow::startPage = 2;

  // The chests and the piggy bank open over the home screen.
  Push<BaoxiangClaimViewContext>(false, nullptr);
  Frames(20);
  Shot("chest_closed", TopRoot()->FindChild("bg"));
  Top<BaoxiangClaimView>()->Open();
  Frames(45);
  Shot("chest_open", TopRoot()->FindChild("bg"));
  Reset();
  P().SetPiggyBankCount(640);
  Push<PigViewContext>();
  Frames(20);
  Shot("pig", TopRoot()->FindChild("bg"));
  Reset();
  Push<SpecialOfferViewContext>(false);
  Frames(20);
  Shot("special_offer", TopRoot()->FindChild("bg"));
  Reset();
  Push<NoAdsTipsViewContext>();
  Frames(10);
  Shot("no_video", TopRoot()->FindChild("bg"));
  Reset();

  // The wheel on its own template, mid-spin.
  engine::GameObject* wheel = engine::Resources::Instantiate("View/WheelView", UIManager::Instance().Canvas());
  ASSERT_NE(wheel, nullptr);
  Frames(100);
  WheelController* w = wheel->FindChild("Stand/Wheel")->GetComponent<WheelController>();
  EXPECT_TRUE(w->Rolling());
  Shot("wheel_spin", wheel->FindChild("Stand"));
  engine::Destroy(wheel);

  // In a level: the shop before and after "more", and the piggy bank filling after a win.
  StartLevel(5, false);
  if (auto* a = UIManager::Instance().Canvas()->GetComponent<ScreenAdaptation>()) a->Awake();
  Gsm().SetGoing(false);
  Push<ShopViewContext>();
  Frames(20);
  Shot("level_shop", TopRoot()->FindChild("bg"));
  Top<ShopView>()->MoreProduct();
  Frames(10);
  Shot("level_shop_more", TopRoot()->FindChild("bg"));
  Reset();
  P().SetPiggyBankCount(300);
  Push<ShowPigViewContext>(nullptr);
  Frames(40);
  Shot("pig_filling", TopRoot()->FindChild("Panel"));
}

INSTANTIATE_TEST_SUITE_P(Aspects, EconomyRender, ::testing::Values(Size{1080, 1920}, Size{1080, 2400}, Size{1536, 2048}),
                         [](const auto& i) { return std::to_string(i.param.w) + "x" + std::to_string(i.param.h); });

}  // namespace
