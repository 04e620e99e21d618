#pragma once
// Short reads of the rows the match, the HUD and the global state use. Each returns nullptr
// (or an empty list) while the tables are not loaded, so callers can log and go on.
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"

namespace tables {

Profile* ProfileRow();
GlobalConfigData* ConfigRow();
// The level row of a stageCount (the table's rule, past-the-end rows decided by the data layer).
int LevelRowOf(int stageCount);
StageData* StageRow(int row);
ItemType* ItemTypeRow(int row);
DaojuData* BoosterRow(int row);
ItemData* ItemDataRow(int row);
int StdTime(int row);
const RecordList<ItemType>& ItemTypeRows();
const RecordList<AskLives>& AskLivesRows();
Team* FindTeam(const std::string& teamName);
// The system language as the profile's nationality text.
std::string SystemLanguageNumber();

}  // namespace tables
