#pragma once
// Level chest k opens once stageCount + 1 reaches levelPass.
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

#define LEVELCHESTDATA_COLUMNS(FIXED, STORED) \
  FIXED(int, levelPass, LevelPass) \
  FIXED(int, rewardCoin, RewardCoin) \
  FIXED(int, rewardTips, RewardTips) \
  FIXED(int, rewardIce, RewardIce) \
  FIXED(int, rewardMagnet, RewardMagnet) \
  FIXED(int, rewardTime, RewardTime)

class LevelChestData {
  PAIRFALL_RECORD(LevelChestData, int, LEVELCHESTDATA_COLUMNS)
};

PAIRFALL_RECORD_MANAGER_FIXED(LevelChestData)
