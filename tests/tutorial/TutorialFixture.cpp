/*
 * Loads the tutorial scene and plays it through fed touches, running at least a frame after each
 * so a drag arrives step by step.
 */
#include "tutorial/TutorialFixture.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "match/FieldPhysics.h"
#include "services/AudioManager.h"

void TutorialTest::LoadTutorial(int stageCount) {
  P().SetStageCount(stageCount);
  engine::SceneManager::LoadScene(3);
  // A failure here leaves only this helper, not the calling test.
  ASSERT_TRUE(RunUntil([] { return TutorialSceneManager::Instance() && TutorialSceneManager::Instance()->started(); }, 30));
  Frames(20);  // the laid-out items settle
}

// Pass the first find as not_ to get its pair; the result is null when no other live item has the
// id.
Item* TutorialTest::ItemWithId(int id, Item* not_) {
  for (Item* it : Tc().LiveItems())
    if (it->id == id && it != not_) return it;
  return nullptr;
}

glm::vec2 TutorialTest::At(Item* it) { return field::WorldToScreen(it->transform().position()); }
glm::vec2 TutorialTest::TrayAt() { return field::WorldToScreen(TTray().LeftPos()); }

void TutorialTest::Carry(Item* it, int finger) {
  glm::vec2 from = At(it), to = TrayAt();
  engine::Input::FeedDown(finger, from);
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    engine::Input::FeedMove(finger, glm::mix(from, to, i / 10.0f));
    Frames(1);
  }
  Frames(20);
  engine::Input::FeedMove(finger, to);
  Frames(1);
  engine::Input::FeedUp(finger, to);
  Frames(1);
}

bool TutorialTest::Drop(Item* it) {
  // A merge can destroy the item during the wait, so a handle watches it and a gone item counts as
  // taken.
  engine::Handle<Item> h(it);
  Carry(it);
  return RunUntil([&] { return !h.Get() || TTray().Contains(h.Get()) || !Tc().IsInList(h.Get()); }, 120);
}

bool TutorialTest::Played(const std::string& tone) {
  auto* a = VERodo::AudioManager::Instance();
  if (!a) return false;
  for (auto& b : a->PlayedBatches())
    for (auto& c : b.clips)
      if (c == tone) return true;
  return false;
}
