// A level whose item templates are all missing from the assets cannot be played: it says which
// files are missing and ends unplayed, back on the home scene, with the profile untouched.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "frame/Scenes.h"
#include "support/MatchFixture.h"

namespace fs = std::filesystem;

class MatchNoItems : public MatchTest {
 protected:
  void SetUp() override {
    assets = MakeTempDir("no-items");
    fs::copy(SourceDir() / "assets", assets, fs::copy_options::recursive);
    fs::remove_all(assets / "Prefab" / "Items");
    options.assets = assets;
    MatchTest::SetUp();
  }
  void TearDown() override {
    MatchTest::TearDown();
    std::error_code ec;
    fs::remove_all(assets, ec);
  }
  fs::path assets;
};

TEST_F(MatchNoItems, EndsAsAFailedStartAndGoesHome) {
  engine::log::Capture log;
  P().SetStageCount(3);
  P().SetStarCount(40);
  int energy = P().Energy();
  engine::SceneManager::LoadScene(2);
  ASSERT_TRUE(RunUntil([] { return GameSceneManager::Instance() && GameSceneManager::Instance()->IsLevelOver(); }, 120));
  EXPECT_TRUE(log.Contains("MATCH: 0 items spawned; missing item templates: Prefab/Items/Item"));
  EXPECT_FALSE(Gsm().IsWon());
  EXPECT_FALSE(Gsm().isGoing);
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene()->buildIndex() == 1; }, 600));
  EXPECT_EQ(P().StageCount(), 3);
  EXPECT_EQ(P().StarCount(), 40);
  EXPECT_EQ(P().Energy(), energy);
}
