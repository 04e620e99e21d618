/*
 * Answers questions about levels, items and chests from the tables in GameData, and maps language
 * codes to country numbers and back. The table lookups read the lists on each call and cache
 * nothing, so they follow later table changes. With no rows to read they return 0 or an empty
 * list. UnlockPointsAfterWin goes through LevelRow, so both wrap past the last level in the same
 * way.
 */
#include "data/LevelRules.h"

#include <algorithm>
#include <cmath>

#include "data/GameData.h"
#include "data/Rows.h"

namespace LevelRules {

int LevelRow(int s, int R) {
  if (R <= 0) return 0;
  if (s < 0) s = 0;
  if (s < R) return s;
  // With R = 100, s = 100 gives row 11, and s = 195 gives 106, which wraps to 11 + 6 % 89 = 17.
  // The test R > 11 keeps the modulus above zero; a shorter table ends on its last row instead.
  int n = s % R + 11;
  if (n >= R && R > 11) n = 11 + (n - R) % (R - 11);
  return std::min(n, R - 1);
}

int StandardLevelTime(int n) {
  auto& gd = GameData::Instance();
  if (n <= 9) {
    if (n >= 0 && n < static_cast<int>(gd.stageDataList.size())) return gd.stageDataList[static_cast<size_t>(n)]->time;
    return 0;
  }
  const GlobalConfigData* c = tables::ConfigRow();
  if (!c) return 0;
  const auto& g = *c;
  // Row 12 takes initialTime72, row 13 initialTime108 and row 19 initialTime144; the last comes
  // round every ten rows.
  if (n % 2 == 0) return g.initialTime72;
  return (n + 1) % 10 == 0 ? g.initialTime144 : g.initialTime108;
}

int CorrectTimeCeiling(double correct) {
  constexpr int kMost = 50;
  // Written as a negation so that NaN also leaves here. A value of 1 must not go on, since its
  // logarithm is 0 and is divided by below.
  if (!(correct > 0) || correct >= 1) return kMost;  // no shrink to bound
  // k is the largest power of correct that stays at or above kMinCorrectFactor. For 0.99 the
  // quotient is about 10.48, so k is 10 and the result 8. The small addend keeps a quotient that
  // should be whole from rounding down to the integer below.
  int k = static_cast<int>(std::floor(std::log(kMinCorrectFactor) / std::log(correct) + 1e-9));
  return std::clamp(k - 2, kCorrectTimeFloor, kMost);
}

// std::clamp needs its lower bound no higher than its upper one, which holds because the ceiling
// is itself clamped to the floor.
int ClampCorrectTime(int correctTime, double correct) {
  return std::clamp(correctTime, kCorrectTimeFloor, CorrectTimeCeiling(correct));
}

std::vector<int> PairTypes(int pairCount) {
  std::vector<int> unlocked;
  for (auto& t : GameData::Instance().itemTypeList)
    if (t->UnlockValue() == 1) unlocked.push_back(t->id);
  std::vector<int> out;
  if (unlocked.empty() || pairCount <= 0) return out;
  out.reserve(static_cast<size_t>(pairCount));
  // Three unlocked types and five pairs give indexes 0, 1, 2, 0, 1. The empty check above keeps
  // the modulus from being zero.
  for (int i = 0; i < pairCount; ++i) out.push_back(unlocked[static_cast<size_t>(i) % unlocked.size()]);
  return out;
}

std::vector<int> NextLockedItemTypes(int count) {
  std::vector<int> out;
  for (auto& t : GameData::Instance().itemTypeList) {
    if (static_cast<int>(out.size()) >= count) break;
    // Locked means exactly 0 here and unlocked exactly 1 in PairTypes, so a row with another value
    // appears in neither list.
    if (t->UnlockValue() == 0) out.push_back(t->id);
  }
  return out;
}

int LevelChestPass(int k) {
  auto& rows = GameData::Instance().levelChestDataList;
  if (rows.empty()) return 0;
  if (k < 0) k = 0;
  int last = static_cast<int>(rows.size()) - 1;
  if (k <= last) return rows[static_cast<size_t>(k)]->levelPass;
  int lastPass = rows[static_cast<size_t>(last)]->levelPass;
  int prevPass = last > 0 ? rows[static_cast<size_t>(last - 1)]->levelPass : 0;
  // With last passes 90 and 100 the step is 10, so the third chest past the table needs 130. A
  // single row counts its step from 0. The minimum of 1 keeps passes rising even if the last two
  // rows are equal.
  int step = std::max(1, lastPass - prevPass);
  return lastPass + (k - last) * step;
}

int UnlockPointsAfterWin(int stageCountAfterWin) {
  auto& gd = GameData::Instance();
  int n = LevelRow(stageCountAfterWin, static_cast<int>(gd.stageDataList.size()));
  // After the first win n is 1, which reads row 0. A count of 0 gives -1 and so no points.
  int row = n - 1;
  if (row < 0 || row >= static_cast<int>(gd.itemDataList.size())) return 0;
  return gd.itemDataList[static_cast<size_t>(row)]->unlockPoint;
}

}  // namespace LevelRules

namespace Nationality {
namespace {
// alt is a second code accepted for the same country, such as iw beside he, or an empty string if
// there is none.
struct Country {
  const char* lang;
  const char* alt;
  const char* name;
};
// Index + 1 is the country number; the flags and the social tables use the same numbers.
const Country kCountries[50] = {
    {"en", "", "United States"}, {"zh", "", "China"},        {"es", "", "Spain"},
    {"fr", "", "France"},        {"de", "", "Germany"},      {"ja", "", "Japan"},
    {"ko", "", "South Korea"},   {"pt", "", "Brazil"},       {"ru", "", "Russia"},
    {"it", "", "Italy"},         {"ar", "", "Saudi Arabia"}, {"hi", "", "India"},
    {"tr", "", "Turkey"},        {"nl", "", "Netherlands"},  {"pl", "", "Poland"},
    {"sv", "", "Sweden"},        {"id", "in", "Indonesia"},  {"th", "", "Thailand"},
    {"vi", "", "Vietnam"},       {"ms", "", "Malaysia"},     {"uk", "", "Ukraine"},
    {"cs", "", "Czechia"},       {"el", "", "Greece"},       {"hu", "", "Hungary"},
    {"ro", "", "Romania"},       {"da", "", "Denmark"},      {"fi", "", "Finland"},
    {"nb", "no", "Norway"},      {"he", "iw", "Israel"},     {"fa", "", "Iran"},
    {"bn", "", "Bangladesh"},    {"ur", "", "Pakistan"},     {"tl", "fil", "Philippines"},
    {"sk", "", "Slovakia"},      {"bg", "", "Bulgaria"},     {"hr", "", "Croatia"},
    {"sr", "", "Serbia"},        {"sl", "", "Slovenia"},     {"lt", "", "Lithuania"},
    {"lv", "", "Latvia"},        {"et", "", "Estonia"},      {"ga", "", "Ireland"},
    {"is", "", "Iceland"},       {"ka", "", "Georgia"},      {"hy", "", "Armenia"},
    {"kk", "", "Kazakhstan"},    {"sw", "", "Kenya"},        {"af", "", "South Africa"},
    {"ta", "", "Sri Lanka"},     {"ne", "", "Nepal"},
};
}  // namespace

// Only the part before the first separator counts, in lower case: "pt-BR" becomes "pt" and gives
// 8.
int FromLanguage(const std::string& code) {
  std::string c;
  for (char ch : code) {
    if (ch == '_' || ch == '-' || ch == '.') break;
    // The cast matters because tolower is undefined for negative char values.
    c.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  }
  for (int i = 0; i < 50; ++i)
    if (c == kCountries[i].lang || (*kCountries[i].alt && c == kCountries[i].alt)) return i + 1;
  return 1;
}

const char* CountryName(int n) { return n >= 1 && n <= 50 ? kCountries[n - 1].name : ""; }
// Gives the main code even when the alternative one was matched: "iw" maps to 29, and 29 gives
// "he".
const char* LanguageOf(int n) { return n >= 1 && n <= 50 ? kCountries[n - 1].lang : ""; }

}  // namespace Nationality
