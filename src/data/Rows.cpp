/*
 * Gives callers borrowed access to the records in the GameData singleton. The row getters share
 * one bounds check, so a bad index and an unloaded table both come back as nullptr, while level
 * and time questions are passed on to LevelRules.
 */
#include "data/Rows.h"

#include "data/LevelRules.h"
#include "engine/core/Device.h"

namespace tables {
namespace {
// Negative rows and rows past the end give nullptr. The list keeps ownership, so callers must not
// delete the result.
template <class R>
R* At(const RecordList<R>& list, int row) {
  return row >= 0 && row < static_cast<int>(list.size()) ? list[row].get() : nullptr;
}
}  // namespace

Profile* ProfileRow() { return At(GameData::Instance().profileList, 0); }
GlobalConfigData* ConfigRow() { return At(GameData::Instance().globalConfigDataList, 0); }
int LevelRowOf(int stageCount) {
  return LevelRules::LevelRow(stageCount, static_cast<int>(GameData::Instance().stageDataList.size()));
}
StageData* StageRow(int row) { return At(GameData::Instance().stageDataList, row); }
ItemType* ItemTypeRow(int row) { return At(GameData::Instance().itemTypeList, row); }
DaojuData* BoosterRow(int row) { return At(GameData::Instance().daojuDataList, row); }
ItemData* ItemDataRow(int row) { return At(GameData::Instance().itemDataList, row); }
int StdTime(int row) { return LevelRules::StandardLevelTime(row); }
const RecordList<ItemType>& ItemTypeRows() { return GameData::Instance().itemTypeList; }
const RecordList<AskLives>& AskLivesRows() { return GameData::Instance().askLivesList; }

// A linear scan that steps over empty slots. If two teams share a name, the one in the lower row
// is returned.
Team* FindTeam(const std::string& teamName) {
  for (auto& t : GameData::Instance().teamList)
    if (t && t->TeamNames() == teamName) return t.get();
  return nullptr;
}

std::string SystemLanguageNumber() {
  return std::to_string(Nationality::FromLanguage(engine::Device::SystemLanguageCode()));
}

}  // namespace tables
