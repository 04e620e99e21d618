#include <gtest/gtest.h>

#include "app/Wiring.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("PAIRFALL_LOG_LEVEL", "warn", 0);
  engine::log::Init();
  WireGame();  // as the game does before its first scene
  return RUN_ALL_TESTS();
}
