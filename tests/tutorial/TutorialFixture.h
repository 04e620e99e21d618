#pragma once
// The tutorial scene on the real engine: design tables, record files in a temporary folder,
// real physics, and touches fed through the engine's input as a player's would be.
#include <glm/glm.hpp>

#include "dialogs/DialogFixture.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialMergeController.h"
#include "tutorial/TutorialSceneManager.h"
#include "tutorial/TutorialWindow.h"

class TutorialTest : public DialogTest {
 protected:
  void LoadTutorial(int stageCount = 0);
  TutorialSceneManager& Tsm() { return *TutorialSceneManager::Instance(); }
  TutorialController& Tc() { return *TutorialController::Instance(); }
  TutorialMergeController& TTray() { return *TutorialMergeController::Instance(); }
  TutorialWindow& Win() { return *TutorialWindow::Instance(); }
  Item* ItemWithId(int id, Item* not_ = nullptr);
  glm::vec2 At(Item* it);
  glm::vec2 TrayAt();
  // Touch down on the item, carry it over the tray's slot, a last still move, release.
  void Carry(Item* it, int finger = 0);
  // Carry to the tray and wait until the tray (or a merge) has it.
  bool Drop(Item* it);
  static bool Played(const std::string& tone);
};
