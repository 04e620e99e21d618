#pragma once
// Lookups over the level, item and chest tables that several screens share, with the cases
// the tables leave open decided the way a player would want (see docs/decisions.md,
// "Game data, timers and server time").
#include <string>
#include <vector>

namespace LevelRules {

// The StageData row of the level after stageCount wins: row s while s < R, then
// (s mod R) + 11; a row past the end wraps back into rows 11..R-1.
int LevelRow(int stageCount, int rowCount);

// Standard time in seconds of level row n (rows 0..9 from the table, then the configuration).
int StandardLevelTime(int n);

// The range the profile's correctTime is kept in. Below the floor the limit is the table time
// already; the ceiling is the largest value at which correct^(correctTime + 2) still leaves
// kMinCorrectFactor of the table time, so the difficulty correction never outruns the pace the
// rows are tuned for (docs/decisions.md, "Level simulator").
constexpr int kCorrectTimeFloor = -2;
constexpr double kMinCorrectFactor = 0.9;
int CorrectTimeCeiling(double correct);
int ClampCorrectTime(int correctTime, double correct);

// The item type of each pair of a level with pairCount pairs: the unlocked types in table
// order, reused from the first again when the level has more pairs than unlocked types.
std::vector<int> PairTypes(int pairCount);

// Up to 8 locked item types in table order: the next collection (may hold fewer than 8, or
// none once every type is unlocked).
std::vector<int> NextLockedItemTypes(int count = 8);

// levelPass of level chest k; past the last row the chests go on at the last row's spacing.
int LevelChestPass(int k);
// Unlock points of the level won, looked up after the win raised stageCount (row n - 1).
int UnlockPointsAfterWin(int stageCountAfterWin);

}  // namespace LevelRules

namespace Nationality {
// The player's nationality: system language -> country number 1..50 (the flags under
// "Sprite/Country/"); an unknown language gives 1.
int FromLanguage(const std::string& isoLanguageCode);
// English country name of a country number (1..50), "" outside.
const char* CountryName(int number);
const char* LanguageOf(int number);
}  // namespace Nationality
