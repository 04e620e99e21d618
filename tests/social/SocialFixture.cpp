/*
 * Sets up and clears the shared game state around each social test.
 */
#include "social/SocialFixture.h"

#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
#include "social/SocialInfoSpawnUtils.h"

void SocialTest::SetUp() {
  DataTest::SetUp();
  // A failed load ends SetUp here, before the timers start.
  ASSERT_TRUE(LoadDesign());
  ClaimTimerHelper::Instance().Init();
  SocialInfoSpawnUtils::ResetRepeat();
}

void SocialTest::TearDown() {
  engine::Random::ClearSequence();
  Global::ResetStatics();
  DataTest::TearDown();
}
