// The level simulator and what it found: the bot's two stalls at the tray, the item thrown out
// of the box by a lifted one, the tray that stranded an item, the limit that shrank for good
// after losses, and the design rules of the bundle tool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/AutoPlayer.h"
#include "data/LevelRules.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "match/FieldPhysics.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "support/MatchFixture.h"

namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a command, returns its exit status and its standard output.
int Shell(const std::string& cmd, std::string& out) {
  out.clear();
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return -1;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  int status = pclose(f);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Place(Item* it, glm::vec3 p) {
  it->transform().SetPosition(p);
  field::SetVelocity(it->gameObject(), glm::vec3(0));
}

}  // namespace

class BotFixtureTest : public MatchTest {
 protected:
  void StartWithBot(int stageCount) {
    StartLevel(stageCount);
    auto* go = engine::GameObject::Create("Bot");
    bot = go->AddComponent<AutoPlayer>();
    bot->quitWhenOver = false;
  }
  // The first pair whose two items are both on the field and not in the tray.
  Item* SomeItem() {
    for (Item* it : Gc().LiveItems())
      if (PartnerOf(it) && !Tray().Contains(it)) return it;
    return nullptr;
  }
  AutoPlayer* bot = nullptr;
};

// (a) The bottom wall put a heap item on the tray, not the bot: its partner, once released, is
// the second of the pair, not an item to grab again in mid-air.
TEST_F(BotFixtureTest, APartnerOfAnItemTheWallPutOnTheTrayMergesWithinTenSeconds) {
  StartWithBot(10);
  Item* x = SomeItem();
  ASSERT_NE(x, nullptr);
  int pair = x->id;
  Tray().PutIn(x);
  ASSERT_TRUE(Tray().Contains(x));
  engine::Handle<Item> partner(PartnerOf(x));
  int lifts = 0;
  bool wasHeld = false;
  bool merged = RunUntil(
      [&] {
        bool held = partner.Get() && Gc().currentItem.Get() == partner.Get();
        if (held && !wasHeld) ++lifts;
        wasHeld = held;
        for (Item* it : Gc().LiveItems())
          if (it->id == pair) return false;
        return true;
      },
      600);
  EXPECT_TRUE(merged) << "pair " << pair << " still on the field after 10 s";
  EXPECT_EQ(lifts, 1) << "the released partner was grabbed again in mid-air";
}

// (b) The tray's partner lies under another item: the bot moves the blocker to free floor (or
// lifts the tray's item out) instead of dropping unrelated items on the tray again and again.
TEST_F(BotFixtureTest, AHiddenPartnerIsUncoveredAndTheTraysPairMergesWithinTenSeconds) {
  StartWithBot(10);
  Item* x = SomeItem();
  ASSERT_NE(x, nullptr);
  Item* partner = PartnerOf(x);
  Tray().PutIn(x);
  // Pin the partner under a pair whose two items cover it, one above the other, so no pair
  // the bot can see uncovers it by the way.
  Item* cover = nullptr;
  for (Item* it : Gc().LiveItems())
    if (it->id != x->id && !Tray().Contains(it)) {
      cover = it;
      break;
    }
  ASSERT_NE(cover, nullptr);
  Item* coverPartner = PartnerOf(cover);
  glm::vec3 spot(0.9f, 0.4f, 0.6f);
  Item* stack[] = {partner, coverPartner, cover};
  for (int k = 0; k < 3; ++k) {
    field::SetKinematic(stack[k]->gameObject(), true);
    Place(stack[k], spot + glm::vec3(0, 0.8f * k, 0));
  }
  Frames(1);
  // They stay pinned until a finger lifts them.
  ASSERT_FALSE(AutoPlayer::Touchable(partner));
  ASSERT_FALSE(AutoPlayer::Touchable(coverPartner));
  int pair = x->id;
  int rejected = Tray().rejected;
  bool merged = RunUntil(
      [&] {
        for (Item* it : Gc().LiveItems())
          if (it->id == pair) return false;
        return true;
      },
      600);
  EXPECT_TRUE(merged) << "pair " << pair << " still on the field after 10 s";
  EXPECT_LE(Tray().rejected - rejected, 1) << "unrelated items were dropped on the tray";
}

// The heap: an item resting on one that is lifted is thrown up fast. The lid keeps it in the
// box (without the lid it flies over the walls), and it lands back on the floor.
TEST_F(MatchTest, AnItemThrownUpByALiftedOneStaysInTheBox) {
  struct Case {
    bool lid;
  } cases[] = {{true}, {false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.lid ? "with the lid" : "without the lid");
    StartLevel(10);
    engine::GameObject* lid = engine::GameObject::Find("Lid");
    ASSERT_NE(lid, nullptr);
    field::SetCollidersEnabled(lid, c.lid);
    std::vector<Item*> items = Gc().LiveItems();
    ASSERT_GE(items.size(), 4u);
    Item* a = items[0];
    Item* b = items[2];
    // Everything else out of the way, at the far side of the field.
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] != a && items[i] != b) Place(items[i], {-1.2f + 0.12f * float(i % 10), 0.4f, 1.0f});
    Place(a, {0.6f, 0.4f, -0.3f});
    Place(b, {0.62f, 1.3f, -0.3f});
    Frames(40);  // b settles on a
    // A finger on the edge of a that b leaves free: a is the held item and rises.
    Gc().currentItem = a;
    Gc().currFingerId = 0;
    a->BeginDrag();
    glm::vec2 touch = ScreenOf(a);
    engine::Input::FeedDown(0, touch);
    Frames(1);
    ASSERT_EQ(Gc().currentItem.Get(), a);
    float top = -1;
    bool offScreen = false;
    for (int i = 0; i < 90; ++i) {
      Frames(1);
      glm::vec3 p = b->transform().position();
      glm::vec2 s = ScreenOf(b);
      top = std::max(top, p.y);
      if (s.x < 0 || s.x > engine::Screen::width() || s.y < 0 || s.y > engine::Screen::height()) offScreen = true;
    }
    engine::Input::FeedUp(0, touch);
    Frames(120);
    if (c.lid) {
      EXPECT_LT(top, 9.5f);
      EXPECT_FALSE(offScreen);
      EXPECT_LT(b->transform().position().y, 3.0f) << "b lands back on the floor";
      EXPECT_GT(b->transform().position().y, -1.0f);
    } else {
      EXPECT_GT(top, 10.0f) << "the heap no longer throws: this test shows nothing";
    }
    engine::SceneManager::LoadScene(1);
    Frames(2);
  }
}

// A stale tray is cleared by the next arrival; the item it still named is let go, not left
// taken and kinematic where no finger can lift it.
TEST_F(MatchTest, ClearingAStaleTrayLetsItsItemGo) {
  StartLevel(10);
  std::vector<Item*> items = Gc().LiveItems();
  Item* first = items[0];
  Item* other = nullptr;
  for (Item* it : items)
    if (it->id != first->id) other = it;
  ASSERT_NE(other, nullptr);
  // The first item is recorded in the tray but still far from it (sliding in); nothing else
  // lies near the tray.
  for (size_t i = 0; i < items.size(); ++i) Place(items[i], {-1.2f + 0.12f * float(i % 10), 0.4f, 1.0f});
  Place(first, {1.0f, 0.5f, 1.0f});
  Frames(2);
  Tray().PutIn(first);
  engine::Tween::KillTweensOf(first->gameObject());
  ASSERT_FALSE(Tray().IsOnMerge());
  Tray().PutOut(other);
  EXPECT_TRUE(Tray().Contains(other));
  EXPECT_FALSE(Tray().Contains(first));
  EXPECT_EQ(first->itemState, ItemState::IDLE);
  EXPECT_FALSE(field::IsKinematic(first->gameObject()));
}

// correctTime: a loss eases it as a win that was not perfect does; both stay in the range.
TEST_F(MatchTest, TheTimeCorrectionMovesOnWinsAndLossesWithinItsRange) {
  double correct = GameData::Instance().globalConfigDataList[0]->correct;
  int ceiling = LevelRules::CorrectTimeCeiling(correct);
  EXPECT_GE(std::pow(correct, ceiling + 2), LevelRules::kMinCorrectFactor);
  EXPECT_LT(std::pow(correct, ceiling + 3), LevelRules::kMinCorrectFactor);
  struct Case {
    int before;
    bool win;
    float timeLeft;
    int after;
  } cases[] = {
      {0, true, 20, 1},                                           // perfect win: +1
      {ceiling, true, 20, ceiling},                               // never past the ceiling
      {0, false, 0, -2},                                          // a loss: as an imperfect win, -2
      {LevelRules::kCorrectTimeFloor, false, 0, LevelRules::kCorrectTimeFloor},  // never under the floor
      {ceiling + 7, false, 0, ceiling},                           // a stored value out of range comes back in
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << (c.win ? " win" : " loss"));
    StartLevel(6);
    P().SetCorrectTime(c.before);
    Gsm().currTime = c.win ? c.timeLeft : 0.01f;
    if (c.win) {
      Gsm().GameWin();
    } else {
      ASSERT_TRUE(RunUntil([&] { return Gsm().IsLevelOver(); }, 30));
      Gsm().GameFail();
    }
    EXPECT_EQ(P().CorrectTime(), c.after);
    engine::SceneManager::LoadScene(1);
    Frames(2);
  }
}

// Rows 1-15 at the expert's pace, seed 1, fresh limits: all won, and the three files written.
TEST(PlaytestTool, LevelsOneToFifteenAreWonAtTheExpertsPace) {
  std::filesystem::path out = MakeTempDir("playtest");
  std::string text;
  int code = Shell(std::string(PAIRFALL_PLAYTEST_TOOL) + " --levels 1-15 --seeds 1 --skill expert --jobs 2 --quiet --out " +
                     out.string() + " 2>&1",
                 text);
  EXPECT_EQ(code, 0) << text;
  EXPECT_NE(text.find("levels: 15 won: 15 "), std::string::npos) << text;
  EXPECT_NE(text.find("unwinnable: 0 stuck: 0"), std::string::npos) << text;
  std::string csv = Slurp(out / "playtest.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 16) << csv;
  EXPECT_NE(Slurp(out / "playtest.json").find("\"benchmark\""), std::string::npos);
  std::string html = Slurp(out / "playtest.html");
  EXPECT_NE(html.find("<svg"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  std::filesystem::remove_all(out);
}

TEST(PlaytestTool, BadLevelsAreRefused) {
  std::string text;
  EXPECT_EQ(Shell(std::string(PAIRFALL_PLAYTEST_TOOL) + " --levels 5-2 2>&1", text), 2) << text;
  EXPECT_EQ(Shell(std::string(PAIRFALL_PLAYTEST_TOOL) + " --levels 0-9999 2>&1", text), 2) << text;
}

// The bundle tool's design rules: `correct` in (0, 1], at least 2 s a pair at the limit a new
// profile meets.
TEST(DesignRules, CorrectAndThePacePerPair) {
  ParsedBundle b;
  std::string why;
  ASSERT_TRUE(GameData::ParseBundle(DesignPlainText(), b, why)) << why;
  EXPECT_TRUE(GameData::CheckDesign(b, why)) << why;
  struct Case {
    float correct;
    const char* says;
  } cases[] = {{0.0f, "(0, 1]"}, {-0.5f, "(0, 1]"}, {1.05f, "(0, 1]"}, {0.5f, "under 2 s a pair"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.correct);
    ParsedBundle x = b;
    x.globalConfigData[0].correct = c.correct;
    why.clear();
    EXPECT_FALSE(GameData::CheckDesign(x, why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
  ParsedBundle crowded = b;
  crowded.stageData[1].itemCount = crowded.stageData[1].time / 2 + 1;
  EXPECT_FALSE(GameData::CheckDesign(crowded, why));
  EXPECT_NE(why.find("StageData row 1"), std::string::npos) << why;
}
