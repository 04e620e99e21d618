#pragma once
// Fills the game's hooks (frame/GameHooks.h): what the lower layers reach in the layers above.
// Called once before the first scene by the game, and by the tests' main.
void WireGame();
