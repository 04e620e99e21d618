#pragma once
// A headless match: the design tables, the timers, and the match scene loaded for a chosen
// stageCount. Touches are fed through the engine's input as a player's would be.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "data/GameData.h"
#include "match/GameController.h"
#include "match/GameSceneManager.h"
#include "match/Item.h"
#include "match/MergeController.h"
#include "support/DesignTables.h"
#include "support/EngineTest.h"


class MatchTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads the data (the profile at stageCount) and the match scene; waits for the spawn.
  void StartLevel(int stageCount, bool waitForPlay = true);
  Profile& P() { return *GameData::Instance().profileList[0]; }
  GameSceneManager& Gsm() { return *GameSceneManager::Instance(); }
  GameController& Gc() { return *GameController::Instance(); }
  MergeController& Tray() { return *MergeController::Instacne(); }
  // Screen point of an item, and a scripted drag of it onto the tray ending with a release.
  glm::vec2 ScreenOf(Item* item);
  glm::vec2 TrayScreen();
  void DragToTray(Item* item);
  // Waits until the item has been taken by the tray or a merge, or frames pass.
  bool WaitTaken(Item* item, int frames = 240);
  Item* PartnerOf(Item* item);
  // An item that a touch at its screen point picks (not covered by another).
  Item* TouchableItem(int notId = -1);
};
