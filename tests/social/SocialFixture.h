#pragma once
// The design tables on real record files in a temporary storage folder, the timers running.
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/core/Random.h"
#include "support/DataTestSupport.h"

class SocialTest : public DataTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  Profile& P() { return *GameData::Instance().profileList[0]; }
  Team& TeamRow(int i) { return *GameData::Instance().teamList[static_cast<size_t>(i)]; }
  TeamMember& MemberRow(int j) { return *GameData::Instance().teamMemberList[static_cast<size_t>(j)]; }
  int TeamCount() const { return static_cast<int>(GameData::Instance().teamList.size()); }
  std::string Record(const std::string& name) { return ReadText(RecordFile(name)); }
  // A draw of index k out of n choices (what Random::Range(0, n) gives back for it).
  static double Pick(int k, int n) { return (k + 0.5) / n; }
};
