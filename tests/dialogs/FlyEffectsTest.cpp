// The reward fly effects: the rising fly text and the coin flights on the interface canvas.
#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/ResourceManager.h"
#include "hud/FlyCoinController.h"
#include "hud/FlyText.h"
#include "dialogs/DialogFixture.h"

namespace {
// Looks at direct children only and skips masks already marked for destruction, since such an
// object can still be listed under the canvas.
int MasksUnder(engine::GameObject* canvas) {
  int n = 0;
  for (int i = 0; i < canvas->ChildCount(); ++i)
    if (engine::GameObject* c = canvas->GetChild(i); c->name() == "mask" && !c->IsDestroyPending()) ++n;
  return n;
}
}  // namespace

TEST_F(DialogTest, FlyTextRisesWhileItFadesAndGoesBackToItsPool) {
  BareUi();
  engine::GameObject* go = VERodo::ResourceManager::Instance()->GetObjectFromPool("Prefab/Common/FlyText");
  ASSERT_NE(go, nullptr);
  auto* ft = go->GetComponent<FlyText>();
  ASSERT_NE(ft, nullptr);
  ft->Init();
  const glm::vec3 P(300, 400, 0);
  ft->Show("x3", P);
  EXPECT_EQ(ft->text->GetText(), "x3");
  bool sawHalf = false;
  // 58 frames keep every sample inside the text's life; the 4 frames after the loop, 62 in all,
  // take it past the end.
  for (int f = 0; f < 58; ++f) {
    Frames(1);
    float a = ft->text->color.a;
    float up = go->transform().position().y - P.y;
    // Everywhere on the way: the rise is the faded part of the distance.
    ASSERT_NEAR(up, (1 - a) * ft->riseDistance, 0.01f * ft->riseDistance) << f;
    // No frame has to land on exactly 0.5, so a band is accepted. Alpha off by up to 0.03 plus the
    // 0.01 allowed above gives the 0.04 tolerance for the rise.
    if (std::abs(a - 0.5f) < 0.03f) {
      sawHalf = true;
      EXPECT_NEAR(up, 0.5f * ft->riseDistance, 0.04f * ft->riseDistance);
      EXPECT_NEAR(ft->image->color.a, 0.5f, 0.03f);
      EXPECT_FLOAT_EQ(ft->text->color.r, 1.0f);  // red text, white image
      EXPECT_FLOAT_EQ(ft->image->color.g, 1.0f);
    }
  }
  // Fails if no frame fell into the band, in which case the half-way checks would have been
  // skipped silently.
  EXPECT_TRUE(sawHalf);
  Frames(4);
  EXPECT_FALSE(go->activeSelf());  // back in the pool after its second
}

TEST_F(DialogTest, OverlappingCoinFlightsKeepTheirOwnCoinsMaskAndCallback) {
  BareUi();
  engine::GameObject* canvas = UIManager::Instance().Canvas();
  engine::GameObject* tpl = engine::Resources::Instantiate("Prefab/UI/Coin", canvas);
  ASSERT_NE(tpl, nullptr);
  // Hidden so that the template itself is not counted as a live coin at the end.
  tpl->SetActive(false);
  auto* target = engine::GameObject::Create("counter", canvas);
  target->transform().localPosition = {300, 800, 0};
  int first = 0, second = 0, third = 0;
  auto& fc = FlyCoinController::Instance();
  fc.FlyCoin(tpl, {0, 0, 0}, target, 10, 50, 0.3f, 1.0f, true, 0.1f, [&] { ++first; });
  Frames(20);
  fc.FlyCoin(tpl, {0, 0, 0}, target, 10, 50, 0.3f, 1.0f, true, 0.1f, [&] { ++second; });
  fc.FlyCoin(tpl, {0, 0, 0}, target, 10, 0.3f, false, 0.1f, [&] { ++third; });  // burst and path, no mask
  EXPECT_EQ(fc.ActiveFlights(), 3);
  EXPECT_EQ(fc.CoinsInFlight(), 30);
  EXPECT_EQ(MasksUnder(canvas), 2);
  // The first flight has a lead of 20 frames, so there is a moment when only it has landed: 30 -
  // 10 leaves 20 coins, and one of the two masks.
  ASSERT_TRUE(RunUntil([&] { return first == 1; }, 120));
  EXPECT_EQ(second, 0);
  EXPECT_EQ(fc.CoinsInFlight(), 20);
  EXPECT_EQ(MasksUnder(canvas), 1);
  ASSERT_TRUE(RunUntil([&] { return second == 1 && third == 1; }, 400));
  // The extra frames give a repeated callback or a late clean-up time to show in the final counts.
  Frames(10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(fc.ActiveFlights(), 0);
  EXPECT_EQ(MasksUnder(canvas), 0);
  // Every coin went back to its pool.
  int live = 0;
  for (int i = 0; i < canvas->ChildCount(); ++i)
    if (engine::GameObject* c = canvas->GetChild(i); c->activeSelf() && c->GetComponent<engine::Image>() &&
                                                        c->name().find("Coin") != std::string::npos)
      ++live;
  EXPECT_EQ(live, 0);
}

TEST_F(DialogTest, ASceneChangeEndsACoinFlightQuietly) {
  StartLevel(3, false);
  engine::GameObject* canvas = UIManager::Instance().Canvas();
  ASSERT_NE(canvas, nullptr);
  engine::GameObject* tpl = engine::Resources::Instantiate("Prefab/UI/Coin", canvas);
  tpl->SetActive(false);
  auto* target = engine::GameObject::Create("counter", canvas);
  int called = 0;
  FlyCoinController::Instance().FlyCoin(tpl, {0, 0, 0}, target, 10, 50, 0.3f, 1.0f, true, 0.1f, [&] { ++called; });
  engine::SceneManager::LoadScene(1);
  // The same masked flight ends within 20 + 120 frames in the test above, so after 150 frames a
  // callback that outlived the scene would have been counted.
  Frames(150);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(FlyCoinController::Instance().ActiveFlights(), 0);
}

