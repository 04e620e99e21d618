// Real OpenGL under Xvfb: every level dialog in the states a player meets, at 9:16, 9:19.5 and
// 3:4, with its panel and buttons fully on screen. PAIRFALL_DIALOG_SHOTS=DIR also writes the
// frames as PNG files for a look.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dialogs/DialogFixture.h"
#include "dialogs/LevelFlow.h"
#include "dialogs/LevelStartViews.h"
#include "dialogs/ResultViews.h"
#include "engine/app/App.h"
#include "engine/app/Backend.h"
#include "engine/app/FrameHooks.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "home/state/Global.h"
#include "hud/GameWindow.h"
#include "ui/ScreenAdaptation.h"

namespace {

struct Size {
  int w, h;
};

class DialogRender : public DialogTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    DialogTest::SetUp();
    // The fixture starts headless; the same world again with a window and real OpenGL.
    engine::AppOptions o = engine::App::Options();
    engine::App::Shutdown();
    o.headless = false;
    // The layout scales with the screen, so the on-screen checks hold at half size, where the
    // software renderer draws four times fewer pixels; screenshots are taken at full size.
    const int div = getenv("PAIRFALL_DIALOG_SHOTS") ? 1 : 2;
    o.width = GetParam().w / div;
    o.height = GetParam().h / div;
    ASSERT_TRUE(engine::App::Init(o));
  }
  // The panel and every shown button of the top dialog lie inside the screen.
  void ExpectOnScreen(const char* what) {
    auto c = ContextManager::Instance().PeekOrNull();
    ASSERT_TRUE(c) << what;
    engine::GameObject* root = UIManager::Instance().GetSingleUI(c->ViewType());
    ASSERT_TRUE(root) << what;
    std::vector<engine::GameObject*> todo{root->FindChild("bg")};
    int w = engine::Screen::width(), h = engine::Screen::height();
    while (!todo.empty()) {
      engine::GameObject* g = todo.back();
      todo.pop_back();
      if (!g || !g->activeInHierarchy()) continue;
      for (int i = 0; i < g->ChildCount(); ++i) todo.push_back(g->GetChild(i));
      bool check = g->name() == "bg" || g->GetComponent<engine::Button>();
      auto* rt = g->GetComponent<engine::RectTransform>();
      if (!check || !rt) continue;
      engine::Rect r = rt->ScreenRect();
      EXPECT_GE(r.x, -1) << what << " " << g->name();
      EXPECT_GE(r.y, -1) << what << " " << g->name();
      EXPECT_LE(r.x + r.width, w + 1) << what << " " << g->name();
      EXPECT_LE(r.y + r.height, h + 1) << what << " " << g->name();
    }
  }
  void Shot(const std::string& name) {
    ExpectOnScreen(name.c_str());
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
  void Level() {
    StartLevel(4);
    if (auto* a = UIManager::Instance().Canvas()->GetComponent<ScreenAdaptation>()) a->Awake();
  }
  void Reset() {
    while (ContextManager::Instance().HaveActiveWindow()) ContextManager::Instance().Pop();
    Frames(2);
  }
};

TEST_P(DialogRender, EveryDialogReadsOnScreen) {
  P().SetRefreshAdsCount(0);
  GameData::Instance().daojuDataList[2]->unlockLevel = 10;
  GameData::Instance().daojuDataList[3]->unlockLevel = 0;
  P().SetTimeCount(2);
  Level();
  Gsm().SetGoing(false);
  Global::usePioneerBooster2 = true;
  Push<DengjiViewContext>();
  Frames(30);
  Shot("start_locked_and_selected");
  Push<BoosterSupplyViewContext>(2);
  Frames(30);
  Shot("supply");
  Reset();
  Push<SettlementViewContext>(37);
  Frames(40);
  Shot("settlement_swing");
  Reset();
  P().SetStageCount(5);
  P().SetUnlockedPoint(70);
  PointsRowAfterWin(5).unlockPoint = 40;
  dialogs::ApplyCollectionRule();
  Frames(50);
  Shot("collection_fill");
  ASSERT_TRUE(RunUntil([&] { return TopPath() == "View/OpenPackView"; }, 200));
  Frames(40);
  Shot("pack");
  Top<OpenPackView>()->Sure();
  Frames(30);
  Shot("level_clear_after_pack");
  Reset();
  P().SetUnlockedPoint(30);
  Push<LevelClearViewContext>(false);
  Frames(60);
  Shot("level_clear_progress");
  Reset();
  Push<TimeIsUpViewContext>(true, nullptr);
  Frames(30);
  Shot("time_up_free");
  Reset();
  P().SetTenGoldTimesRemain(3);
  Push<TimeIsUpViewContext>(false, nullptr);
  Frames(30);
  Shot("time_up_coins");
  Top<TimeIsUpView>()->GetCoin();
  Frames(40);
  Shot("time_up_coin_flight");
  Reset();
  Push<FailViewContext>();
  Frames(30);
  Shot("fail");
  Reset();
  Push<ZantingViewContext>();
  Frames(30);
  Shot("pause");
}

INSTANTIATE_TEST_SUITE_P(Aspects, DialogRender, ::testing::Values(Size{1080, 1920}, Size{1080, 2400}, Size{1536, 2048}),
                         [](const auto& i) { return std::to_string(i.param.w) + "x" + std::to_string(i.param.h); });

}  // namespace
