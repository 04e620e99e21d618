/*
 * Declares the configuration record and its table manager from one column list, so each expansion
 * of that list sees the same columns in the same order.
 */
#pragma once
// Game-wide tuning values and server addresses (row 0).
// Generated from tools/bundle/make_records.py: edit the column list there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordPattern.h"

// Each entry gives the type, the field name and the capitalised name. LevelRules reads FIXED
// columns as plain fields, such as initialTime72, but reads a STORED column of ItemType through
// its capitalised accessor, UnlockValue(). Moving a column between the two kinds therefore changes
// how callers must read it.
#define GLOBALCONFIGDATA_COLUMNS(FIXED, STORED) \
  FIXED(std::string, authUrl, AuthUrl) \
  FIXED(std::string, dataUrl, DataUrl) \
  FIXED(std::string, serverTableUrl, ServerTableUrl) \
  STORED(int, coinForTips, CoinForTips) \
  STORED(int, daojuIceSecond, DaojuIceSecond) \
  STORED(int, coinTime, CoinTime) \
  STORED(int, dailyAdTime, DailyAdTime) \
  STORED(int, daojuTipsCount, DaojuTipsCount) \
  STORED(int, daojuMagnetCount, DaojuMagnetCount) \
  STORED(int, daojuTimeSecond, DaojuTimeSecond) \
  FIXED(int, comboStarReward, ComboStarReward) \
  STORED(int, comboCount, ComboCount) \
  STORED(float, comboTimeLimit, ComboTimeLimit) \
  FIXED(int, initialTime72, InitialTime72) \
  FIXED(int, initialTime108, InitialTime108) \
  FIXED(int, initialTime144, InitialTime144) \
  FIXED(int, initialTime18, InitialTime18) \
  FIXED(float, correct, Correct) \
  STORED(int, star, Star) \
  FIXED(int, piggyCoinCountPerLever, PiggyCoinCountPerLever) \
  FIXED(int, piggyBankStartLevel, PiggyBankStartLevel) \
  FIXED(int, piggyBankMax, PiggyBankMax) \
  FIXED(int, piggyBankReward, PiggyBankReward) \
  FIXED(int, inGameLivePrice, InGameLivePrice) \
  FIXED(int, inGameLiveCount, InGameLiveCount) \
  FIXED(int, teamChestStarRequest, TeamChestStarRequest) \
  FIXED(int, createTeamCoin, CreateTeamCoin) \
  FIXED(int, liveStoreLimit, LiveStoreLimit) \
  STORED(int64_t, gameStartTime, GameStartTime) \
  STORED(int, teamChestReward, TeamChestReward) \
  FIXED(float, comboTimeReduce, ComboTimeReduce) \
  FIXED(float, itemScale, ItemScale) \
  STORED(int, timeFromTeammate, TimeFromTeammate) \
  STORED(int64_t, startTime, StartTime) \
  FIXED(int, commentLevel, CommentLevel) \
  FIXED(int, inviteReward, InviteReward)

// The tables are empty until GameData::Init has run, so LevelRules tests the row it gets from
// tables::ConfigRow() for null before it reads a field.
class GlobalConfigData {
  PAIRFALL_RECORD(GlobalConfigData, std::string, GLOBALCONFIGDATA_COLUMNS)
};

PAIRFALL_RECORD_MANAGER(GlobalConfigData)
