#include "support/MatchFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
#include "app/AutoPlayer.h"
#include "match/FieldPhysics.h"
#include "services/AudioManager.h"
#include "ui/ContextManager.h"

namespace fs = std::filesystem;

void MatchTest::SetUp() {
  EngineTest::SetUp();
  engine::Screen::SetSize(540, 960);
  GameData::Instance().Clear();
  TimeManager::Instance().Reset();
  ClaimTimerHelper::Instance().timerDic.clear();
  Global::ResetStatics();
  ASSERT_TRUE(GameData::Instance().InitFromPlainText(DesignPlainText())) << GameData::Instance().LastError();
  ClaimTimerHelper::Instance().Init();
  auto* audio = engine::GameObject::Create("AudioManager");
  audio->MarkDontDestroyOnLoad();
  audio->AddComponent<VERodo::AudioManager>();
}

void MatchTest::TearDown() {
  engine::Input::Reset();
  ContextManager::Instance().Clear();
  ClaimTimerHelper::Instance().timerDic.clear();
  GameData::Instance().Clear();
  Global::ResetStatics();
  EngineTest::TearDown();
}

void MatchTest::StartLevel(int stageCount, bool waitForPlay) {
  P().SetStageCount(stageCount);
  engine::SceneManager::LoadScene(2);
  ASSERT_TRUE(RunUntil([] { return GameController::Instance() && GameController::Instance()->isBornOver; }, 120));
  if (waitForPlay) {
    ASSERT_TRUE(RunUntil([] { return GameSceneManager::Instance()->isGoing; }, 400));
  }
}

glm::vec2 MatchTest::ScreenOf(Item* item) { return field::WorldToScreen(item->transform().position()); }
// Where a player lets go to fill the tray: over its slot, low enough that the item reaches the
// bottom wall whatever its size (the wall sends it in; items resting on the tray might not).
glm::vec2 MatchTest::TrayScreen() {
  return field::WorldToScreen(Tray().LeftPos()) - glm::vec2(0.0f, 0.03f * float(engine::Screen::height()));
}

void MatchTest::DragToTray(Item* item) {
  glm::vec2 from = ScreenOf(item), to = TrayScreen();
  engine::Input::FeedDown(0, from);
  Frames(1);
  for (int i = 1; i <= 12; ++i) {
    engine::Input::FeedMove(0, glm::mix(from, to, i / 12.0f));
    Frames(1);
  }
  Frames(30);
  engine::Input::FeedMove(0, to + glm::vec2(0.5f, 0));
  Frames(1);
  engine::Input::FeedUp(0, to + glm::vec2(0.5f, 0));
  Frames(1);
}

bool MatchTest::WaitTaken(Item* item, int frames) {
  engine::Handle<Item> h(item);
  return RunUntil([&] { return !h.Get() || Tray().Contains(h.Get()) || !Gc().IsInList(h.Get()); }, frames);
}

Item* MatchTest::PartnerOf(Item* item) {
  for (Item* it : Gc().LiveItems())
    if (it != item && it->id == item->id) return it;
  return nullptr;
}

// The touchable item (with a touchable partner) farthest from the tray: lifting it must not
// shake a neighbour onto the tray before the test's own drop.
Item* MatchTest::TouchableItem(int notId) {
  Item* best = nullptr;
  float bestDist = -1;
  for (Item* it : Gc().LiveItems()) {
    if (it->id == notId || !AutoPlayer::Touchable(it) || !AutoPlayer::Touchable(PartnerOf(it))) continue;
    float d = glm::distance(ScreenOf(it), TrayScreen());
    if (d > bestDist) best = it, bestDist = d;
  }
  return best;
}
