// The boot stages of the data layer with the built bundle: a first and a second start, and
// a damaged bundle that must stop the start-up loudly without touching the record files.
#include <filesystem>
#include <fstream>

#include "support/DataTestSupport.h"
#include "engine/app/App.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "frame/BootStages.h"
#include "app/GameEntry.h"
#include "frame/VERodoFramework.h"

namespace fs = std::filesystem;

namespace {
engine::RoutineHandle RunStage(BootStage stage) {
  for (auto& s : BootStages::Ordered())
    if (s.stage == stage) return s.action(VERodo::VERodoFramework::Instance()->gameObject());
  ADD_FAILURE() << "stage not registered";
  return {};
}
}  // namespace

class BootTest : public DataTest {};

TEST_F(BootTest, FirstAndSecondStartWithTheBuiltBundle) {
  ASSERT_TRUE(fs::exists(SourceDir() / "assets/GameData/TableData/gamedata"))
      << "build the target gamedata_bundle first";
  auto& gd = GameData::Instance();
  EXPECT_FALSE(RunStage(BootStage::GameData).IsRunning());
  ASSERT_FALSE(gd.profileList.empty()) << gd.LastError();
  ASSERT_TRUE(engine::Storage::Exists(RecordFile("Profile_0")));
  int files = CountRecordFiles();
  gd.profileList[0]->SetStageCount(12);
  gd.Clear();
  EXPECT_FALSE(RunStage(BootStage::GameData).IsRunning());
  EXPECT_EQ(gd.profileList[0]->StageCount(), 12);
  EXPECT_EQ(gd.profileList[0]->Version(), 2);
  EXPECT_EQ(CountRecordFiles(), files);
  EXPECT_FALSE(engine::App::QuitRequested());
}

TEST_F(BootTest, ADamagedBundleEndsAHeadlessRunAndHoldsTheBoot) {
  ASSERT_TRUE(LoadDesign());
  GameData::Instance().profileList[0]->SetCoin(31);
  std::string profile = ReadText(RecordFile("Profile_0"));
  GameData::Instance().Clear();
  // A copy of the assets with a cut-off bundle.
  fs::path assets = MakeTempDir("assets");
  fs::create_directories(assets / "GameData/TableData");
  fs::copy(SourceDir() / "assets/config", assets / "config");
  std::string good = ReadText(SourceDir() / "assets/GameData/TableData/gamedata");
  WriteText(assets / "GameData/TableData/gamedata", good.substr(0, good.size() / 2 / 4 * 4));
  engine::Resources::SetRoot(assets);
  engine::log::Capture cap;
  auto hold = RunStage(BootStage::GameData);
  EXPECT_TRUE(hold.IsRunning());  // later stages never run on empty tables
  EXPECT_TRUE(cap.Contains("BUNDLE: GameData/TableData/gamedata: "));
  EXPECT_TRUE(engine::App::QuitRequested());
  EXPECT_NE(FinishGame(), 0);
  EXPECT_EQ(ReadText(RecordFile("Profile_0")), profile);
  hold.Stop();
  engine::Resources::SetRoot(SourceDir() / "assets");
  fs::remove_all(assets);
}
