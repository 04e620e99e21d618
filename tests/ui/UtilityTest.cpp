// Utility formats and helpers: tables of cases.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "services/Extensions.h"
#include "services/ShowToast.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "services/Utility.h"
#include "UiFixture.h"
#include "ui/ScreenShape.h"

namespace {

// The second field is the largest number of whole digits shown before a suffix takes over: with 4,
// 1234567 is too long and becomes 1,234 K, while with 5, 12345 stays whole. The decimal is cut,
// not rounded (1234.567 gives .5), and is dropped when it is zero, as in 1,200K. The minus sign
// does not count as a digit.
TEST(UtilityFormat, Money) {
  struct Case { long long n; int max; bool dec; const char* want; };
  for (const Case& c : std::vector<Case>{{1234567, 4, true, "1,234.5K"}, {1234567, 4, false, "1,234K"},
                                         {1200000, 4, true, "1,200K"}, {999, 4, true, "999"},
                                         {1234567890, 4, true, "1,234.5M"}, {12345, 5, true, "12,345"},
                                         {0, 1, true, "0"}, {-1500, 3, true, "-1.5K"}})
    EXPECT_EQ(Utility::FormatMoneyString(c.n, c.max, c.dec), c.want) << c.n << " " << c.max;
}

// The last two digits decide first: 11, 12 and 13 take "th", also in 111 and 113. Otherwise the
// last digit decides, so 21 and 101 take "st".
TEST(UtilityFormat, RanksTimesAndNumbers) {
  for (auto [r, s] : std::vector<std::pair<int, const char*>>{
           {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"}, {13, "13th"},
           {21, "21st"}, {22, "22nd"}, {111, "111th"}, {113, "113th"}, {101, "101st"}})
    EXPECT_EQ(Utility::getEnRankString(r), s);
  // Hours are not wrapped at a day, so 360000 s is 100 hours, and a negative time shows as zero.
  for (auto [t, s] : std::vector<std::pair<int, const char*>>{
           {3599, "00:59:59"}, {360000, "100:00:00"}, {0, "00:00:00"}, {-5, "00:00:00"}, {3661, "01:01:01"}})
    EXPECT_EQ(Utility::GetFormatTime(t), s) << t;
  // 3725 s is 1 h 2 min 5 s; the hour is dropped, not added to the minutes.
  EXPECT_EQ(Utility::GetFormatTimeWithoutHour(3725), "02:05");
  // Unlike GetFormatTime, this one wraps at a day: 25 hours show as 01:00:00.
  for (auto [t, s] : std::vector<std::pair<int, const char*>>{
           {59, "00:00:59"}, {61, "00:01:01"}, {25 * 3600, "01:00:00"}, {3600, "01:00:00"}})
    EXPECT_EQ(Utility::SecondsToTime(t), s) << t;
  // More than a digit check: the value must also be above zero, so 0 and 000 fail while 010 passes
  // with its leading zero.
  for (auto [v, ok] : std::vector<std::pair<const char*, bool>>{
           {"0", false}, {"", false}, {"010", true}, {"7", true}, {"-1", false}, {"1.5", false}, {"000", false}})
    EXPECT_EQ(Utility::IsInteger(v), ok) << v;
}

// Each part gets two decimal places: 1.2.3 is 1 * 10000 + 2 * 100 + 3 = 10203. A name without
// exactly three numeric parts gives 0.
TEST(UtilityFormat, VersionCodesAndMalformedNames) {
  engine::log::Capture cap;
  for (auto [v, c] : std::vector<std::pair<const char*, int>>{
           {"1.2.3", 10203}, {"10.0.15", 100015}, {"1.2", 0}, {"a.b.c", 0}, {"1.2.3.4", 0}, {"", 0}})
    EXPECT_EQ(Utility::VersionNameToVersionCode(v), c) << v;
  // One log line for each of the four malformed names in the table, the empty one included.
  EXPECT_EQ(cap.Count("is not of the form a.b.c"), 4);
}

// Offsets are (x, y) with y pointing up, so a top side has y = 1. Null and values outside the enum
// fall back to no offset.
TEST(UtilityFormat, SideOffsets) {
  using VERodo::Side;
  EXPECT_EQ(Utility::SideOffset(Side::TopLeft), std::make_pair(-1, 1));
  EXPECT_EQ(Utility::SideOffset(Side::BottomRight), std::make_pair(1, -1));
  EXPECT_EQ(Utility::SideOffset(Side::Null), std::make_pair(0, 0));
  EXPECT_EQ(Utility::SideOffset(static_cast<Side>(42)), std::make_pair(0, 0));
}

TEST(UtilityLinks, EscapingAndTheShareText) {
  EXPECT_EQ(Utility::MyEscapeURL("To the developer team!"), "To%20the%20developer%20team%21");
  std::string share = Utility::ShareText("AB12");
  // rfind from position 0 can match only at the start, so this is a prefix test; what follows the
  // prefix is left open.
  EXPECT_EQ(share.rfind("Come and play this game that can make money in your spare time! Invitation code:  AB12   LINK:", 0), 0u);
  EXPECT_NE(share.find("?id="), std::string::npos);
}

// For the helpers that need a running engine or a UI tree; the plain TEST cases above do without
// both.
class UtilityScene : public UiTest {};

// The first flag selects digits and the fourth punctuation; the last argument adds characters of
// the caller's own. With 400 draws, a character from a wrong alphabet is very likely to show up.
TEST_F(UtilityScene, RandomStringsUseTheChosenAlphabet) {
  std::string s = Utility::GetRnd(400, true, false, false, false, "");
  EXPECT_EQ(s.size(), 400u);
  EXPECT_TRUE(std::all_of(s.begin(), s.end(), ::isdigit));
  std::string p = Utility::GetRnd(400, false, false, false, true, "");
  EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](char c) { return std::ispunct((unsigned char)c); }));
  EXPECT_EQ(Utility::GetRnd(5, false, false, false, false, "Z"), "ZZZZZ");
  EXPECT_EQ(Utility::GetRnd(0, true, true, true, true, ""), "");
  std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
  Utility::ShuffleList(v);
  // Only the contents are compared, as the shuffled order is random: nothing may be lost or
  // doubled.
  std::vector<int> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The limit lies above a height of twice the width: 2160 / 1080 = 2.0 is not tall, 2340 / 1080 =
// 2.17 is.
TEST_F(UtilityScene, TallScreens) {
  for (auto [w, h, tall] : std::vector<std::tuple<int, int, bool>>{
           {1080, 2160, false}, {1080, 2340, true}, {1080, 2400, true}, {1080, 1920, false}, {1440, 1920, false}}) {
    engine::Screen::SetSize(w, h);
    EXPECT_EQ(ui::IsBangScreen(), tall) << w << "x" << h;
  }
}

TEST_F(UtilityScene, ChildLookupsAndDisabling) {
  auto* a = Box("a", root, {0, 0}, {10, 10});
  auto* b = Box("b", a, {0, 0}, {10, 10});
  auto* target = Box("target", b, {0, 0}, {10, 10});
  Box("target", root, {0, 0}, {10, 10});  // later in depth-first order
  EXPECT_EQ(Utility::FindChildByName(root, "target"), target);
  // The search starts with the given object itself, not with its children.
  EXPECT_EQ(Utility::FindChildByName(root, "UIRoot"), root);
  engine::log::Capture cap;
  EXPECT_EQ(Utility::FindChild(root, "none"), nullptr);
  EXPECT_TRUE(cap.Contains("Can not Find GameObject none "));
  // The child exists but has no Text, so this takes the second failure path, with its own log
  // line.
  EXPECT_EQ(Utility::FindChild<engine::Text>(root, "b"), nullptr);
  EXPECT_TRUE(cap.Contains("Can not GetComponent"));

  auto* btn = a->AddComponent<engine::Button>();
  b->GetComponent<engine::Image>()->color = {1, 0.5f, 1, 1};
  // Works on the whole subtree: the button on a is switched off and the image on its child b is
  // darkened, with alpha left at 1.
  Utility::SetUIEnable(a, false);
  EXPECT_FALSE(btn->enabled());
  EXPECT_NEAR(b->GetComponent<engine::Image>()->color.g, 0.2f, 1e-5);
  EXPECT_EQ(b->GetComponent<engine::Image>()->color.a, 1.0f);
  Utility::SetUIEnable(a, true);
  EXPECT_TRUE(btn->enabled());
  // Enabling sets plain white; the 0.5 green given to b before is not brought back.
  EXPECT_EQ(b->GetComponent<engine::Image>()->color, glm::vec4(1));

  // The layer reaches all the way down: target sits two levels below a.
  Utility::SetLayerId(a, 5);
  EXPECT_EQ(target->layer(), 5);

  auto* mask = Utility::CreateUIMask(0, 0, 0, 0.5f, a);
  EXPECT_EQ(mask->name(), "mask");
  // Being the last child, the mask is drawn over its siblings.
  EXPECT_EQ(a->GetChild(a->ChildCount() - 1), mask);
  EXPECT_EQ(mask->GetComponent<engine::RectTransform>()->size(), glm::vec2(20, 20));  // 5 over each side
  EXPECT_TRUE(mask->GetComponent<engine::Image>()->raycastTarget);

  // A handle that never pointed at anything does not count as destroyed; one whose object was
  // destroyed does, without waiting for a frame.
  engine::Handle<engine::GameObject> h(b);
  EXPECT_FALSE(Utility::IsDestroyed(h));
  engine::Destroy(b);
  EXPECT_TRUE(Utility::IsDestroyed(h));
  EXPECT_FALSE(Utility::IsDestroyed(engine::Handle<engine::GameObject>()));
}

// The second toast interrupts the first after 10 frames. If it took the label's colour at that
// moment as its own starting point, a half-faded colour could stick, so the end colour is compared
// with the original.
TEST_F(UtilityScene, ANewToastStopsTheRunningOneAndRestoresTheLabel) {
  Utility::MakeToast("first");
  auto* toast = VERodo::ShowToast::Instance();
  ASSERT_NE(toast, nullptr);
  // The overlay lives on the framework root, which survives scene loads.
  EXPECT_EQ(toast->gameObject()->scene(), &engine::World::DontDestroyScene());
  engine::Text* label = toast->txt.Get();
  const glm::vec4 before{0.196f, 0.196f, 0.196f, 1.0f};  // the label's own colour
  Frames(10);
  VERodo::ShowToast::Show("second", 1);
  EXPECT_EQ(label->text, "second");
  Frames(10);
  EXPECT_TRUE(toast->showing());
  Frames(120);
  EXPECT_FALSE(toast->showing());
  EXPECT_FALSE(label->enabled());
  EXPECT_EQ(label->color, before);
}

// AddOrReplace overwrites an existing key, TryAdd leaves it alone and returns false. IsEqualTo
// compares in order, so the same elements rearranged are not equal.
TEST(UtilityExtensions, Dictionaries) {
  std::map<std::string, int> m;
  DictionaryExtension::AddOrReplace(m, "a", 1);
  DictionaryExtension::AddOrReplace(m, "a", 2);
  EXPECT_EQ(m["a"], 2);
  EXPECT_FALSE(DictionaryExtension::TryAdd(m, std::string("a"), 3));
  EXPECT_EQ(m["a"], 2);
  EXPECT_TRUE(Extensions::IsEqualTo(std::vector<int>{1, 2}, std::vector<int>{1, 2}));
  EXPECT_FALSE(Extensions::IsEqualTo(std::vector<int>{1, 2}, std::vector<int>{2, 1}));
  ClipboardExtension::CopyToClipboard("hi");
  EXPECT_EQ(ClipboardExtension::LastCopied(), "hi");
}

}  // namespace
