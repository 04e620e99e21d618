#pragma once
// The numbered events of the game's bus. 0 is reserved.
#include <cstdint>

namespace VERodo {

enum class ZQEventType : int32_t {
  GAME_START = 1,
  SCENE_LOAD_START = 2,
  SCENE_LOAD_FINISH = 3,
  MONEY_CHANGED = 4,
  COIN_CHANGED = 5,       // payload: int, the coins just added
  REWARD_ADS_FINISH = 6,
  LEVEL_UP = 7,
  REFRESH_UI = 8,
  COIN_NOT_ENOUGH = 9,
  TRACKING = 10,
};

const char* ZQEventTypeName(ZQEventType t);

}  // namespace VERodo
