// The shop, the offers, the chests, the piggy bank and the wheel on the design tables, with
// the profile's record files in a temporary folder, the ad stand-in and the real scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "data/DaojuData.h"
#include "data/GameData.h"
#include "data/GlobalConfigData.h"
#include "data/OfferContents.h"
#include "data/Profile.h"
#include "data/Rows.h"
#include "dialogs/Chests.h"
#include "dialogs/Shop.h"
#include "dialogs/Wheel.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AdsSdk.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/ZQEventManager.h"
#include "home/HomeWindow.h"
#include "home/ShopPageView.h"
#include "home/state/ClaimTimerHelper.h"
#include "home/state/Global.h"
#include "home/state/TimeManager.h"
#include "hud/GameWindow.h"
#include "services/PluginManager.h"
#include "support/MatchFixture.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "ui/ViewContexts.h"

namespace {

// Every COIN_CHANGED amount while it lives.
struct CoinEvents {
  std::vector<int> amounts;
  // Kept as a member because the destructor has to hand the same handler back to remove it.
  VERodo::ZQEventHandler h;
  CoinEvents() {
    // The callback holds this object's address, so a CoinEvents must stay where it was built. A
    // payload that is not an int is left out of the list.
    h = VERodo::ZQEventHandler::Free(this, [this](const std::any& d) {
      if (const int* a = std::any_cast<int>(&d)) amounts.push_back(*a);
    });
    VERodo::ZQEventManager::Instance().AddListener(VERodo::ZQEventType::COIN_CHANGED, h);
  }
  // Unhooks the callback before the list it writes to is gone. A test can therefore scope the
  // recording to a block or a loop pass.
  ~CoinEvents() { VERodo::ZQEventManager::Instance().RemoveListener(VERodo::ZQEventType::COIN_CHANGED, h); }
};

class EconomyTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    engine::Config::Set("ads_load_latency", "0.1");
    engine::Config::Set("ads_video_seconds", "15");
    engine::AdsSdk::Reset();
    PluginManager::ResetForTests();
    PluginManager::Instance().Init();
  }
  // Reload drops the ad settings made with Config::Set, so they do not reach the next test.
  void TearDown() override {
    engine::AdsSdk::Reset();
    PluginManager::ResetForTests();
    engine::Config::Reload();
    MatchTest::TearDown();
  }
  // The smallest UI that can hold a dialog: the tagged root and its canvas stand before Init, and
  // afterwards UIManager's Canvas() serves as the parent for what tests build.
  void BareUi() {
    auto* root = engine::GameObject::Create("UIRoot");
    root->SetTag("UIRoot");
    root->AddComponent<engine::Canvas>();
    UIManager::Instance().Init();
  }
  // Must come before Page(), which follows HomeWindow::Instance() without a check. The two extra
  // frames let the page start up and fill its texts.
  void LoadHome() {
    engine::SceneManager::LoadScene(1);
    ASSERT_TRUE(RunUntil([] { return HomeWindow::Instance() != nullptr; }, 30));
    Frames(2);
  }
  ShopPageView& Page() {
    return *HomeWindow::Instance()->shopView.Get()->GetComponent<ShopPageView>();
  }
  // Gives null when the stack is empty, when the view has no cached object or when the top view is
  // of another type, so a test asserts on the result before using it.
  template <class V>
  V* Top() {
    auto c = ContextManager::Instance().PeekOrNull();
    engine::GameObject* g = c ? UIManager::Instance().GetCachedUI(c->ViewType()) : nullptr;
    return g ? g->GetComponent<V>() : nullptr;
  }
  // An empty string means that no dialog is open, which is how the tests check that the last one
  // has closed.
  std::string TopPath() {
    auto c = ContextManager::Instance().PeekOrNull();
    return c ? c->ViewType().Path : "";
  }
  // The profile as its record file holds it.
  nlohmann::json Stored() {
    // Pending writes are flushed first, since otherwise the file could still hold the values from
    // before the change.
    engine::Storage::Flush();
    std::ifstream f(storage / "json" / "Profile_0");
    // The last argument turns exceptions off, so a missing or broken file gives a discarded value
    // here instead of a throw from the parser.
    return nlohmann::json::parse(f, nullptr, false);
  }
  // Reads the log from its beginning, so a search also finds what was written earlier in the same
  // test.
  std::string Analytics() {
    std::ifstream f(storage / "analytics.log");
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  ClaimTimerObject& Timer(const char* name) { return *ClaimTimerHelper::Instance().GetClaimTimer(name); }
  static std::string Txt(const engine::ComponentRef<engine::Text>& t) { return t.Get() ? t.Get()->text : "<none>"; }
  static bool Shown(engine::GameObject* g) { return g && g->activeInHierarchy(); }
  // Goes the whole way of a player: wait for an ad, press the button, see it cover the screen and
  // wait up to 1800 frames, or 30 seconds, for it to close. The result says only that the video
  // ran and closed. Whether it paid is for the caller to check, as a video that is too short also
  // returns true.
  bool WatchVideo(engine::Button* b) {
    if (!RunUntil([] { return PluginManager::Instance().IsRewardedAdsReady(); }, 120)) return false;
    b->onClick.Invoke();
    Frames(1);
    if (!engine::AdsSdk::IsFullScreenAdShowing()) return false;
    bool closed = RunUntil([] { return !engine::AdsSdk::IsFullScreenAdShowing(); }, 60 * 30);
    Frames(3);
    return closed;
  }
};

// ---- grants

TEST_F(EconomyTest, EveryBundleIdGrantsItsRowAndAnnouncesItsCoins) {
  // One row for each kind of effect a bundle can have. Ids 0 and 1 turn the ads off, 14 empties
  // the piggy bank, 2 and 9 add tips and unlimited time, and 99 has no table row, so it must
  // change nothing.
  struct Case {
    const char* id;
    int coins;                  // added to the balance
    std::vector<int> announced;  // COIN_CHANGED amounts
    int tips, unlimited;
    bool noAds, piggyEmptied, granted;
  } cases[] = {
      {"0", 0, {}, 0, 0, true, false, true},
      {"1", 200, {200}, 0, 0, true, false, true},
      {"2", 500, {500}, 2, 7200, false, false, true},
      {"14", 1500, {1500}, 0, 0, false, true, true},
      {"9", 1500, {1500}, 2, 3600, false, false, true},
      {"99", 0, {}, 0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Bundles 0 and 1 leave ads disabled, which would make later cases read true. The key goes
    // first, so the new PluginManager starts with ads on.
    engine::Settings::DeleteKey("DONT_SHOW_ADS");
    engine::AdsSdk::Reset();
    PluginManager::ResetForTests();
    PluginManager::Instance().Init();
    engine::log::Capture cap;
    // Something for bundle 14 to empty, and for the other bundles to leave alone.
    P().SetPiggyBankCount(300);
    // The balances grow from case to case, so each check is made against the values just before
    // the grant.
    int coin = P().Coin(), tips = P().TipsCount(), remain = P().TimeRemain();
    CoinEvents ev;
    EXPECT_EQ(shop::GrantBundle(c.id), c.granted);
    EXPECT_EQ(P().Coin(), coin + c.coins);
    // Bundle 0 brings no coins and must send no event at all, not one with an amount of 0.
    EXPECT_EQ(ev.amounts, c.announced);
    EXPECT_EQ(P().TipsCount(), tips + c.tips);
    EXPECT_EQ(P().TimeRemain(), remain + c.unlimited);
    EXPECT_EQ(PluginManager::Instance().AdsDisable(), c.noAds);
    EXPECT_EQ(P().PiggyBankCount(), c.piggyEmptied ? 0 : 300);
    // The fallback of -1 cannot equal a real balance, so a missing key fails the check.
    EXPECT_EQ(Stored().value("coin", -1), P().Coin()) << "the record file follows";
    EXPECT_TRUE(cap.Contains(c.granted ? "SHOP: bundle" : "no OfferContents row \"99\""));
  }
}

// Two numbers are kept apart: the profile's total of all time ever granted, which only grows here,
// and the running timer, which holds what can still be used.
TEST_F(EconomyTest, UnlimitedLivesLastTheTimeLeftPlusTheNewBundleNotTheWholeTotal) {
  auto& t = TimeManager::Instance();
  // A fixed clock that moves only by hand makes the sums below exact.
  t.timeStamp = 1'800'000'000;
  ClaimTimerObject& unlimited = Timer("unlimited_time");
  EXPECT_FALSE(Global::IsUnlimitLife());
  ASSERT_TRUE(shop::GrantBundle("2"));  // 2 h
  EXPECT_TRUE(Global::IsUnlimitLife());
  EXPECT_EQ(unlimited.GetTimeToClaim(), 7200);
  t.timeStamp += 3600;                 // 1 h of it left
  ASSERT_TRUE(shop::GrantBundle("9"));  // + 1 h while running
  EXPECT_EQ(P().TimeRemain(), 10800);  // the total still adds up
  // 3600 seconds left plus 3600 new ones. A timer set from the total would show 10800 and give the
  // hour already used a second time.
  EXPECT_EQ(unlimited.GetTimeToClaim(), 7200);
  t.timeStamp += 7200;
  EXPECT_FALSE(Global::IsUnlimitLife());
  t.timeStamp += 100000;  // long after
  ASSERT_TRUE(shop::GrantBundle("9"));
  // The old time ran out long ago, so only the new hour counts, while the total goes on to 10800 +
  // 3600 = 14400.
  EXPECT_EQ(unlimited.GetTimeToClaim(), 3600);
  EXPECT_EQ(P().TimeRemain(), 14400);
}

// Builds a widget by hand and runs Init again for each case, so the same groups have to switch on
// and off both ways. Hours are cut, not rounded: 5400 seconds show as 1h.
TEST_F(EconomyTest, GiftWidgetsShowWholeHoursAndOnlyGroupsAboveZero) {
  BareUi();
  auto* root = engine::GameObject::Create("Gift", UIManager::Instance().Canvas());
  auto* gift = root->AddComponent<GiftBundle>();
  auto child = [root](const char* name) {
    auto* g = engine::GameObject::Create(name, root);
    return std::make_pair(g, g->AddComponent<engine::Text>());
  };
  auto [tipsGo, tipsTxt] = child("tips");
  auto [unGo, unTxt] = child("unlimited");
  auto [coinGo, coinTxt] = child("coin");
  gift->tipsGo.Bind(tipsGo);
  gift->tipsTxt.Set(tipsTxt);
  gift->unLimitGo.Bind(unGo);
  gift->unLimitTxt.Set(unTxt);
  gift->coinGo.Bind(coinGo);
  gift->coinTxt.Set(coinTxt);
  gift->id = "9";
  // A reference into the loaded table, so the changes below are what Init reads.
  OfferContents& row = *GameData::Instance().offerContentsDictionary.at("9");
  struct Case {
    int seconds, tips;
    const char* shown;
    bool group;
  } cases[] = {{7200, 2, "2h", true}, {5400, 0, "1h", true}, {0, 1, "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    row.unlimitedTime = c.seconds;
    row.tips = c.tips;
    // Cleared so that the zero case shows the text was left unwritten. Without this the 1h of the
    // case before would still be there.
    unTxt->SetText("");
    EXPECT_TRUE(gift->Init());
    EXPECT_EQ(unTxt->text, c.shown);
    EXPECT_EQ(unGo->activeSelf(), c.group);
    EXPECT_EQ(tipsGo->activeSelf(), c.tips > 0);
    EXPECT_EQ(coinTxt->text, "1500");
  }
  // A widget whose bundle has no row is hidden and sells nothing.
  engine::log::Capture cap;
  gift->id = "77";
  EXPECT_FALSE(gift->Init());
  EXPECT_FALSE(root->activeSelf());
  EXPECT_TRUE(cap.Contains("no OfferContents row \"77\""));
}

// Each case parses a new bundle and checks that it passes before harming it, so the refusal can
// only come from that one change.
TEST_F(EconomyTest, BundleChecksKeepTheShopsRowsHonest) {
  struct Case {
    const char* what;
    std::function<void(ParsedBundle&)> damage;
    const char* why;
  } cases[] = {
      {"booster unlocks fall", [](ParsedBundle& b) { b.daojuData[2].unlockLevel = 4; }, "DaojuData row 2"},
      {"offer 1 coins", [](ParsedBundle& b) {
         // Offer 1 pays 200 coins in the table, so any other amount must be refused, even a larger
         // one.
         for (auto& o : b.offerContents) if (o.id == "1") o.coin = 300;
       }, "OfferContents \"1\""},
      {"piggy pays less", [](ParsedBundle& b) {
         // One coin less than the bank can hold is enough for a refusal. Taken from the config
         // row, so it stays right when the capacity changes.
         for (auto& o : b.offerContents) if (o.id == "14") o.coin = b.globalConfigData[0].piggyBankMax - 1;
       }, "OfferContents \"14\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParsedBundle b;
    std::string why;
    ASSERT_TRUE(GameData::ParseBundle(DesignPlainText(), b, why)) << why;
    ASSERT_TRUE(GameData::CheckBundle(b, why)) << why;
    c.damage(b);
    EXPECT_FALSE(GameData::CheckBundle(b, why));
    // The message has to name the table row, since that is what someone editing the tables will
    // look for.
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

// ---- the home shop page

TEST_F(EconomyTest, FreeCoinsPayOnlyWhileDueAndVideoCoinsOnlyForAFullVideoWithUsesLeft) {
  // The free coins hang on a timer and the video coins on a count of uses. The handlers are also
  // called directly, because a disabled button alone would not stop a late answer.
  LoadHome();
  ShopPageView& page = Page();
  EXPECT_EQ(Txt(page.freeTxt), "Get");
  int coin = P().Coin();
  CoinEvents ev;
  page.FreeCoin();
  EXPECT_EQ(P().Coin(), coin + 50);
  EXPECT_EQ(ev.amounts, std::vector<int>{50});
  Frames(1);
  // Once claimed, the label changes from Get to the time left until the next claim, and the button
  // is locked for that time.
  EXPECT_EQ(Txt(page.freeTxt), Global::GetFormatTime(Timer("free_gold").GetTimeToClaim()));
  EXPECT_FALSE(page.freeBtn.Get()->interactable);
  page.FreeCoin();  // not due: nothing
  EXPECT_EQ(P().Coin(), coin + 50);

  // A 15 second video pays 30 coins and takes one use, 10 to 9. A 10 second one pays nothing and
  // keeps the use. A damaged count of -3 is shown as 0 and pays nothing.
  struct Case {
    const char* videoSeconds;
    int left;          // TenGoldTimesRemain before
    bool paid;
    const char* shown;  // adsTxt after
  } cases[] = {{"15", 10, true, "9"}, {"10", 10, false, "10"}, {"15", 0, false, "0"}, {"15", -3, false, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.videoSeconds) + " s, " + std::to_string(c.left) + " left");
    engine::Config::Set("ads_video_seconds", c.videoSeconds);
    engine::AdsSdk::Reset();
    PluginManager::ResetForTests();
    PluginManager::Instance().Init();
    P().SetTenGoldTimesRemain(c.left);
    // The profile was changed directly, so the page has to be told to read it again before the
    // button is checked.
    page.RefreshAdsUI();
    engine::Button* b = page.adsBtn.Get();
    EXPECT_EQ(b->interactable, c.left > 0);
    int before = P().Coin(), count = page.adsCount;
    // Only with uses left can the button be pressed. The other cases call the handler itself.
    if (c.left > 0) {
      ASSERT_TRUE(WatchVideo(b));
    } else {
      EXPECT_EQ(Txt(page.adsTxt), "0");
      page.AdsCoin();  // a late answer still pays nothing
    }
    EXPECT_EQ(P().Coin(), before + (c.paid ? 30 : 0));
    EXPECT_EQ(page.adsCount, count + (c.paid ? 1 : 0));
    EXPECT_EQ(Txt(page.adsTxt), c.shown);
  }
}

TEST_F(EconomyTest, TheHomePageLogsItsVideoCountAsTheHomeSceneGoes) {
  LoadHome();
  Page().adsCount = 0;
  P().SetTenGoldTimesRemain(10);
  Page().AdsCoin();
  EXPECT_EQ(Page().adsCount, 1);
  // Counting alone writes nothing. The entry comes when the home scene is left, which StartLevel
  // does next.
  EXPECT_EQ(Analytics().find("shop_coin_ads"), std::string::npos);
  StartLevel(5);
  EXPECT_NE(Analytics().find("{\"shop_coin_ads\":1}"), std::string::npos) << Analytics();
}

// ---- the level's shop

TEST_F(EconomyTest, TheLevelShopRevealsItsNineGroupsAndCountsUpToTheBalanceOnlyForGains) {
  // Follows one visit to the shop: reveal the groups, buy a pack, watch the shown balance catch
  // up, then close.
  StartLevel(5);
  ContextManager::Instance().Push(std::make_shared<ShopViewContext>());
  Frames(2);
  ShopView* v = Top<ShopView>();
  ASSERT_NE(v, nullptr);
  // Holds pointers to the view's own references, so the same list serves the check before the
  // reveal and the one after it.
  auto groups = {&v->superBundle, &v->megaBundle, &v->giantBundle, &v->legendaryBundle, &v->removeAds,
                 &v->coin3,       &v->coin4,      &v->coin5,       &v->coin6};
  for (auto* g : groups) EXPECT_FALSE(Shown(g->Get()));
  EXPECT_TRUE(Shown(v->moreBtn.Get()->gameObject()));
  v->MoreProduct();
  for (auto* g : groups) EXPECT_TRUE(Shown(g->Get()));
  EXPECT_FALSE(Shown(v->moreBtn.Get()->gameObject()));
  // The coins fly from the HUD's centre point.
  MatchHud* hud = MatchHud::Current();
  ASSERT_TRUE(hud && hud->centerPoint.Get());
  // The HUD point is in world space while FlyStart is in the canvas's own space, so it is
  // converted before comparing.
  glm::vec3 want = UIManager::Instance().Canvas()->transform().InverseTransformPoint(hud->centerPoint.Get()->transform().position());
  EXPECT_NEAR(v->FlyStart().x, want.x, 0.5f);
  EXPECT_NEAR(v->FlyStart().y, want.y, 0.5f);

  int coin = P().Coin();
  engine::GameObject* pack = v->coin6.Get();
  pack->GetComponent<CoinBundle>()->Buy();  // "8"
  EXPECT_EQ(P().Coin(), coin + 160000);
  EXPECT_TRUE(v->Counting());
  // The profile already holds the 160000 new coins, but the text still shows the old balance,
  // because it starts counting from there.
  EXPECT_EQ(Txt(v->coinTxt), std::to_string(coin));
  ASSERT_TRUE(RunUntil([&] { return !v->Counting(); }, 300));
  EXPECT_EQ(Txt(v->coinTxt), std::to_string(P().Coin()));
  // A loss must not start the counting, so a negative amount leaves the view at rest.
  VERodo::ZQEventManager::Instance().Notify(VERodo::ZQEventType::COIN_CHANGED, -100);
  EXPECT_FALSE(v->Counting());
  v->Close();
  Frames(2);
  // The count is logged on close even when no video was watched, as a 0.
  EXPECT_NE(Analytics().find("{\"shop_coin_ads\":0}"), std::string::npos);
}

TEST_F(EconomyTest, TheSpecialOfferSellsTheCurrentOfferAndStaysOpen) {
  BareUi();
  // Runs the same dialog with each of its two offers: true shows offer1 and pays 200, false shows
  // offer2 and pays 500. Only one is visible at a time, although both live in the same view.
  for (bool first : {true, false}) {
    SCOPED_TRACE(first);
    ContextManager::Instance().Push(std::make_shared<SpecialOfferViewContext>(first));
    Frames(2);
    SpecialOfferView* v = Top<SpecialOfferView>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Shown(v->offer1.Get()), first);
    EXPECT_EQ(Shown(v->offer2.Get()), !first);
    EXPECT_EQ(Txt(v->specialOfferTimeTxt), Global::GetFormatTime(Timer("specialoffer").GetTimeToClaim()));
    int coin = P().Coin();
    v->BuyBtn.Get()->onClick.Invoke();
    EXPECT_EQ(P().Coin(), coin + (first ? 200 : 500));
    // Buying leaves the very same view on top. It goes only with its close button.
    EXPECT_EQ(Top<SpecialOfferView>(), v);
    v->closeBtn.Get()->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(TopPath(), "");
  }
  // The no-video notice: both buttons close it.
  for (const char* which : {"close", "ok"}) {
    ContextManager::Instance().Push(std::make_shared<NoAdsTipsViewContext>());
    Frames(1);
    NoAdsTipsView* n = Top<NoAdsTipsView>();
    ASSERT_NE(n, nullptr);
    (std::string(which) == "ok" ? n->okBtn : n->closeBtn).Get()->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(TopPath(), "") << which;
  }
}

// ---- chests

TEST_F(EconomyTest, TheChestDrawsCoinsAndBoostersOfTheUnlockedKinds) {
  BareUi();
  ContextManager::Instance().Push(std::make_shared<BaoxiangClaimViewContext>(false, nullptr));
  Frames(1);
  BaoxiangClaimView* v = Top<BaoxiangClaimView>();
  ASSERT_NE(v, nullptr);
  // The stages 10 and 11 below depend on this table value, so a change to the table fails here
  // first with a clear reason.
  ASSERT_EQ(tables::BoosterRow(3)->unlockLevel, 10);
  // A kind comes in on the stage after its unlock level: kind 3 unlocks at 10, is missing at stage
  // 10 and appears at 11. Stages 2 and 3 both draw kind 0, so the two booster slots are filled
  // however early the chest is opened.
  struct Case {
    int stage;
    std::set<int> kinds;
  } cases[] = {{2, {0}}, {3, {0}}, {10, {0, 1, 2}}, {11, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    P().SetStageCount(c.stage);
    std::set<int> kinds, coins;
    // Enough draws to meet every unlocked kind and both ends of the coin range. The sets are
    // ordered, so begin and rbegin below are the smallest and largest amounts drawn.
    for (int i = 0; i < 300; ++i) {
      v->Draw();
      // Slot 0 holds the coins and slots 1 and 2 hold one booster each, which may be of the same
      // kind.
      EXPECT_EQ(v->rewards[0].type, int(GiftType::Coin));
      coins.insert(v->rewards[0].count);
      for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(v->rewards[size_t(k)].count, 1);
        kinds.insert(v->rewards[size_t(k)].type);
      }
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(*coins.begin(), 3);
    EXPECT_EQ(*coins.rbegin(), 30);
  }
  EXPECT_EQ(chest::GetUnlockGift(2), 0);
  EXPECT_EQ(chest::GetUnlockGift(3), 1);
  // A type outside the known ones, above or below, falls back to coins.
  EXPECT_EQ(Reward(7, 2).type, int(GiftType::Coin));
  EXPECT_EQ(Reward(-1, 2).type, int(GiftType::Coin));
  EXPECT_EQ(Reward(2, 2).type, int(GiftType::Magnet));
}

// The rewards are booked when the chest opens, so they are kept even if the claim button is never
// pressed. The claim only closes the view, refreshes the page and then announces the coins.
TEST_F(EconomyTest, BothChestsClaimOnOpenAndAnnounceTheirCoinsAfterThePageRefresh) {
  BareUi();
  for (bool star : {false, true}) {
    SCOPED_TRACE(star ? "star" : "level");
    // Stage 11 has all four booster kinds unlocked. The star chest uses up the 320 stars, and the
    // level chest moves its own counter from 2 to 3. Each must leave the other's value alone.
    P().SetStageCount(11);
    P().SetStarCount(320);
    P().SetUnlockedLevelChestCount(2);
    // The page callback and the coin event write into one list, so their order can be compared.
    std::vector<std::string> order;
    CoinEvents ev;
    VERodo::ZQEventHandler h = VERodo::ZQEventHandler::Free(this, [&](const std::any&) { order.push_back("coins"); });
    VERodo::ZQEventManager::Instance().AddListener(VERodo::ZQEventType::COIN_CHANGED, h);
    ContextManager::Instance().Push(
        std::make_shared<BaoxiangClaimViewContext>(star, [&] { order.push_back("refresh"); }));
    Frames(1);
    BaoxiangClaimView* v = Top<BaoxiangClaimView>();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(Shown(v->claimBtn.Get()->gameObject()));
    EXPECT_TRUE(Shown(v->chest.Get()));
    int coin = P().Coin(), tips = P().TipsCount(), ice = P().IceCount(), magnet = P().MagnetCount(),
        timer = P().TimeCount();
    v->openBtn.Get()->onClick.Invoke();
    EXPECT_TRUE(Shown(v->claimBtn.Get()->gameObject()));
    EXPECT_TRUE(Shown(v->light.Get()));
    EXPECT_FALSE(Shown(v->chest.Get()));
    // The amount is drawn at random, so it is read from the view and used for all later checks.
    int c = v->rewards[0].count;
    EXPECT_EQ(P().Coin(), coin + c);
    // The kinds are random too, so only the sum over all four is certain: two boosters more than
    // before.
    EXPECT_EQ(P().TipsCount() + P().IceCount() + P().MagnetCount() + P().TimeCount(), tips + ice + magnet + timer + 2);
    EXPECT_EQ(P().StarCount(), star ? 0 : 320);
    EXPECT_EQ(P().UnlockedLevelChestCount(), star ? 2 : 3);
    EXPECT_EQ(Txt(v->coinTxt), "+ " + std::to_string(c));
    engine::GameObject* g1 = v->giftUIs[0].Get();
    EXPECT_EQ(g1->FindChild("context")->GetComponent<engine::Text>()->text, "+1");
    // The first gift slot shows rewards[1], because rewards[0] is the coins and has its own text.
    EXPECT_EQ(g1->FindChild("icon")->GetComponent<engine::Image>()->sprite, chest::GiftSprite(v->rewards[1].type));
    EXPECT_TRUE(ev.amounts.empty()) << "coins announced before the close";
    Frames(70);  // the rewards fade in over a second
    EXPECT_FLOAT_EQ(v->rewardGroup.Get()->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    v->claimBtn.Get()->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(ev.amounts, std::vector<int>{c});
    EXPECT_EQ(order, (std::vector<std::string>{"refresh", "coins"}));
    // The handler writes to this pass's local list, so it has to be removed before the pass ends.
    VERodo::ZQEventManager::Instance().RemoveListener(VERodo::ZQEventType::COIN_CHANGED, h);
    EXPECT_EQ(Stored().value("starCount", -1), star ? 0 : 320);
    EXPECT_EQ(Stored().value("unlockedLevelChestCount", -1), star ? 2 : 3);
  }
}

// ---- piggy bank

TEST_F(EconomyTest, ThePiggyCountShowsItsShareOfEachWinAndEndsOnTheStoredCount) {
  // Step i of 5 shows own + p * i / 5, cut to a whole number and held at the maximum. For 12 that
  // is 2.4, 4.8, 7.2, 9.6 and 12, shown as 2, 4, 7, 9 and 12. Multiplying first matters for small
  // wins: 3 / 5 alone would be 0 and the count would never move. From 1490 with 20, the third step
  // would be 1502 and stops at 1500.
  struct Case {
    int own, p, max;
    std::vector<int> steps;
  } cases[] = {
      {0, 12, 1500, {2, 4, 7, 9, 12}},
      {100, 3, 1500, {100, 101, 101, 102, 103}},  // below 5 it still moves
      {1490, 20, 1500, {1494, 1498, 1500, 1500, 1500}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    for (int i = 1; i <= 5; ++i) got.push_back(ShowPigView::StepCount(c.own, c.p, c.max, i));
    EXPECT_EQ(got, c.steps) << c.own << " + " << c.p;
  }
  EXPECT_FLOAT_EQ(PigView::Fill(750, 1500), 0.5f);
  // The fill is held at a full bar, and a capacity of 0 gives an empty bar instead of a division
  // by zero.
  EXPECT_FLOAT_EQ(PigView::Fill(3000, 1500), 1.0f);
  EXPECT_FLOAT_EQ(PigView::Fill(10, 0), 0.0f);
}

TEST_F(EconomyTest, TheFillingCountsUpFullStandsAndBadValuesCloseWithoutDividing) {
  BareUi();
  // The live config row, which each case below changes in place before it opens the view.
  GlobalConfigData& c = *tables::ConfigRow();
  c.piggyCoinCountPerLever = 12;
  struct Case {
    const char* what;
    int own, max, p;
    int stored;
    const char* last;
  } cases[] = {
      {"filling", 0, 1500, 12, 12, "12"},
      {"full", 1500, 1500, 12, 1500, "1500"},
      {"no capacity", 40, 0, 12, 40, "0"},
      {"nothing per win", 40, 1500, 0, 40, "0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c.piggyBankMax = k.max;
    c.piggyCoinCountPerLever = k.p;
    P().SetPiggyBankCount(k.own);
    // Set by the callback that carries the win on. Each case must reach it, even with values that
    // leave nothing to show, or the player would be stuck after the level.
    bool carriedOn = false;
    ContextManager::Instance().Push(std::make_shared<ShowPigViewContext>([&] { carriedOn = true; }));
    ShowPigView* v = Top<ShowPigView>();
    ASSERT_NE(v, nullptr);
    // The new count is stored as the view opens, before any counting, so leaving early loses
    // nothing.
    EXPECT_EQ(P().PiggyBankCount(), k.stored);
    std::vector<std::string> shown;
    engine::Text* t = v->coinTxt.Get();
    int frames = 0;
    // Collects each text once as it changes. The limit of 400 frames ends the loop if the callback
    // never comes, and the check after it then reports that.
    while (!carriedOn && frames++ < 400) {
      if (shown.empty() || shown.back() != t->text) shown.push_back(t->text);
      Frames(1);
    }
    EXPECT_TRUE(carriedOn) << "the win stalled";
    if (std::string(k.what) == "filling") {
      EXPECT_EQ(shown, (std::vector<std::string>{"0", "2", "4", "7", "9", "12"}));
      EXPECT_NEAR(frames, 60 * 2.5, 4);  // five steps of 0.2 s and 1.5 s
    }
    if (std::string(k.what) == "full") {
      // A full bank skips the counting and only stands for the 1.5 seconds, which is 90 frames.
      EXPECT_NEAR(frames, 90, 3);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), k.last);
    EXPECT_EQ(TopPath(), "");
  }
}

// Takes the start level and the share per win from the config row, so it holds when the tables
// change. Winning opens the pig first, and the settlement has to wait for it to finish.
TEST_F(EconomyTest, AWinAtThePiggyBankLevelFillsThePigAndReachesTheSettlement) {
  GlobalConfigData* c = tables::ConfigRow();
  StartLevel(c->piggyBankStartLevel);
  P().SetPiggyBankCount(0);
  GameWindow::Instance()->OnGameWin();
  EXPECT_EQ(TopPath(), "View/ShowPigView");
  EXPECT_EQ(P().PiggyBankCount(), c->piggyCoinCountPerLever);
  // The filling takes about 150 frames, so 240 leaves room for it and for the change of view.
  ASSERT_TRUE(RunUntil([&] { return TopPath() != "View/ShowPigView"; }, 240));
  // The rating dialog may come in between, so both are accepted.
  EXPECT_TRUE(TopPath() == "View/SettlementView" || TopPath() == "View/RateUsView") << TopPath();
}

TEST_F(EconomyTest, ThePigBankSellsItsCoinsAndHidesWhileCovered) {
  BareUi();
  P().SetPiggyBankCount(750);
  ContextManager::Instance().Push(std::make_shared<PigViewContext>());
  Frames(1);
  PigView* v = Top<PigView>();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Txt(v->currCoinTxt), "750");
  EXPECT_FLOAT_EQ(v->coinProgress.Get()->fillAmount, 0.5f);
  ContextManager::Instance().Push(std::make_shared<NoAdsTipsViewContext>());
  Frames(1);
  // The view's own object is switched off while another dialog covers it, and comes back on with
  // the same contents after the pop.
  EXPECT_FALSE(v->gameObject()->activeSelf());
  ContextManager::Instance().Pop();
  Frames(1);
  EXPECT_TRUE(v->gameObject()->activeSelf());
  int coin = P().Coin();
  CoinEvents ev;
  v->buyBtn.Get()->onClick.Invoke();
  Frames(2);
  // The purchase pays the bundle's 1500 coins although the bank held only 750. It then empties the
  // bank and closes the view.
  EXPECT_EQ(P().Coin(), coin + 1500);
  EXPECT_EQ(P().PiggyBankCount(), 0);
  EXPECT_EQ(ev.amounts, std::vector<int>{1500});
  EXPECT_EQ(TopPath(), "");
}

// ---- wheel

class WheelTest : public EconomyTest {
 protected:
  // Returns a wheel that has its parts but no cells. A test goes on in this order:
  // CreatWheelItemByCellCount, then Init with the prizes, then StartRoll.
  WheelController* MakeWheel(int cells) {
    BareUi();
    engine::GameObject* ui = UIManager::Instance().Canvas();
    auto* cell = engine::GameObject::Create("Cell", ui);
    auto* pc = cell->AddComponent<WheelPrizeCell>();
    auto* icon = engine::GameObject::Create("Icon", cell);
    pc->icon.Set(icon->AddComponent<engine::Image>());
    // This cell is only the pattern the wheel's cells are copied from, so it is kept out of sight.
    cell->SetActive(false);
    auto* go = engine::GameObject::Create("Wheel", ui);
    auto* w = go->AddComponent<WheelController>();
    auto* ptr = engine::GameObject::Create("Pointer", ui);
    w->wheelPointerNode.Bind(ptr);
    w->cellItemObj.Bind(cell);
    w->cellCount = cells;
    // A prize type is an index into this list, so 0 and 1 are valid and 2 has no sprite.
    w->prizeTypeSprites = {"Sprite/coin", "Sprite/Tips"};
    return w;
  }
  // How far the wheel's turn is from the angle, either way round.
  static float Off(engine::GameObject* g, float angle) {
    // fmod keeps the sign of its first argument, so a negative rest is moved up by 360. Taking the
    // shorter way round then makes 359.98 count as 0.02 away from 0.
    float d = std::fmod(g->transform().localEulerAngles().z - angle, 360.0f);
    if (d < 0) d += 360;
    return std::min(d, 360 - d);
  }
};

TEST_F(WheelTest, RollsLandThePrizeUnderThePointerBothWaysShuffledAndTwiceInARow) {
  // Twelve cells are 30 degrees each, and the 72 added cells are six full turns. Clockwise from 3
  // to 7 is (3 - 7 + 72) * -30 = -2040 degrees. Starting at 90 that ends at -1950, which is the
  // same as 210, or 7 * 30. The other way is 76 * 30 = 2280 and ends at 210 as well.
  struct Case {
    bool clockwise, ran;
    int from, prize;
    int angle;  // the total turn
  } cases[] = {
      {true, false, 3, 7, (3 - 7 + 72) * -30},
      {false, false, 3, 7, (7 - 3 + 72) * 30},
      {true, false, 0, 0, 72 * -30},
      {true, true, 5, 2, 0},  // through the shuffle: worked out below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.clockwise) + std::to_string(c.ran) + " " + std::to_string(c.from) + "->" +
                 std::to_string(c.prize));
    WheelController* w = MakeWheel(12);
    w->isClockwise = c.clockwise;
    w->isRan = c.ran;
    ASSERT_TRUE(w->CreatWheelItemByCellCount());
    ASSERT_EQ(w->gameObject()->ChildCount(), 12);
    EXPECT_EQ(w->gameObject()->GetChild(4)->name(), "cell4");
    // Cells are laid out towards negative angles, so turning the wheel by +30 brings cell 1 under
    // the pointer.
    EXPECT_LT(Off(w->gameObject()->GetChild(1), -30.0f), 0.01f);
    std::vector<int> types(12, 0), nums(12);
    for (int i = 0; i < 12; ++i) nums[size_t(i)] = 100 + i;
    // One prize of the other type, and a different number on each, so a prize in the wrong place
    // or with the wrong icon shows up.
    types[5] = 1;
    ASSERT_TRUE(w->Init(types, nums));
    // The stored cell and the wheel's angle have to agree, because the roll is worked out relative
    // to the cell it starts from.
    w->pointPriceID = c.from;
    w->transform().SetLocalEulerAngles({0, 0, float(30 * c.from)});
    int cell = c.prize;
    // In a shuffled wheel, ranList holds the prize id of each cell, so the place where the prize
    // is found is the cell the wheel must stop at.
    if (c.ran) cell = int(std::find(w->ranList.begin(), w->ranList.end(), c.prize) - w->ranList.begin());
    auto* shown = dynamic_cast<WheelPrizeCell*>(w->GetWheelControllerItemByPrizeID(c.prize));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->shownNum, 100 + c.prize);
    EXPECT_EQ(shown->shownIcon, c.prize == 5 ? "Sprite/Tips" : "Sprite/coin");
    int want = c.ran ? ((c.clockwise ? c.from - cell : cell - c.from) + 72) * -30 : c.angle;
    int overs = 0;
    ASSERT_TRUE(w->StartRoll(c.prize, [&] { ++overs; }));
    EXPECT_EQ(w->LastAngle(), want);
    // The second call is refused and must not disturb the first, which still ends once and on its
    // own prize.
    EXPECT_FALSE(w->StartRoll(c.prize)) << "a roll while rolling";
    ASSERT_TRUE(RunUntil([&] { return overs == 1; }, 60 * 9));
    EXPECT_LT(Off(w->gameObject(), float(30 * cell)), 0.05f);
    // What is remembered is the cell under the pointer, not the prize id. The two differ on a
    // shuffled wheel.
    EXPECT_EQ(w->pointPriceID, cell);
    // The pointer ticks once per turn of the roll; its last tick may come after the landing.
    EXPECT_TRUE(RunUntil([&] { return w->Ticks() == w->rollCount; }, 60 * 2));
    // The next roll starts from where this one stopped.
    int next = (c.prize + 4) % 12;
    // The shuffle stays as it was between rolls, so the next prize is looked up in the same list.
    int nextCell = c.ran ? int(std::find(w->ranList.begin(), w->ranList.end(), next) - w->ranList.begin()) : next;
    ASSERT_TRUE(w->StartRoll(next));
    ASSERT_TRUE(RunUntil([&] { return !w->Rolling(); }, 60 * 9));
    EXPECT_LT(Off(w->gameObject(), float(30 * nextCell)), 0.05f);
    EXPECT_EQ(w->pointPriceID, nextCell);
    engine::Destroy(w->gameObject());
    Frames(1);
  }
}

// Each step refuses bad input by returning false, and a later step refuses when the one before it
// has not succeeded.
TEST_F(WheelTest, BadWheelValuesAreLoggedAndNothingSpins) {
  WheelController* w = MakeWheel(12);
  ASSERT_TRUE(w->CreatWheelItemByCellCount());
  engine::log::Capture cap;
  EXPECT_FALSE(w->Init(std::vector<int>(5, 0)));  // short list
  EXPECT_FALSE(w->Init(std::vector<int>(12, 2)));  // no sprite 2
  EXPECT_FALSE(w->StartRoll(3)) << "not set up";
  // Without lists Init sets the wheel up by itself, so the refusals that follow come from the
  // prize id alone. Valid ids run from 0 to 11.
  ASSERT_TRUE(w->Init());
  EXPECT_FALSE(w->StartRoll(12));
  EXPECT_FALSE(w->StartRoll(-1));
  EXPECT_FALSE(w->Rolling());
  // With no cells there is no angle per cell to work out, so all three steps must stop before they
  // divide by the count, even though the wheel was set up a moment ago.
  w->cellCount = 0;
  EXPECT_FALSE(w->CreatWheelItemByCellCount());
  EXPECT_FALSE(w->Init());
  EXPECT_FALSE(w->StartRoll(0));
  EXPECT_TRUE(cap.Contains("WHEEL:"));
}

}  // namespace
