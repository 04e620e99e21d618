// The three looping lists: where rows go, recycling while dragged both ways, paging and
// wrapping, and refusing bad set-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "engine/core/Log.h"
#include "engine/ui/ScrollRect.h"
#include "frame/ResourceManager.h"
#include "ui/LoopScrollView.h"
#include "ui/LoopScrollViewGroup.h"
#include "ui/LoopScrollViewInfinite.h"
#include "UiFixture.h"

namespace {

constexpr glm::vec2 kCentre{540, 960};  // the view sits in the middle of the 1080x1920 screen

class LoopLists : public UiTest {
 public:  // the case table builds lists through these
  // A view (with an image so drags find it) and its content child.
  engine::GameObject* MakeView(glm::vec2 size) {
    view = Box("list", root, {0, 0}, size);
    auto* c = engine::GameObject::Create("content", view);
    content = c->AddComponent<engine::RectTransform>();
    content->sizeDelta = {0, 0};
    return view;
  }
  // A pooled row template of this size.
  std::string Row(glm::vec2 size) {
    auto* t = engine::GameObject::Create("RowTemplate");
    t->AddComponent<engine::RectTransform>()->sizeDelta = size;
    t->AddComponent<LoopScrollViewItem>();
    t->SetActive(false);
    VERodo::ResourceManager::Instance()->InitPool("test/row", 2, VERodo::PoolInflationType::INCREMENT,
                                                  "LoopScrollViewItem", t);
    return "test/row";
  }
  static glm::vec2 Pos(const engine::Handle<LoopScrollViewItem>& h) {
    return h->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition;
  }
  static float ScreenX(const engine::Handle<LoopScrollViewItem>& h) { return h->transform().position().x; }
  template <class L>
  static std::vector<int> ActiveIds(const L& list) {
    std::vector<int> ids;
    for (auto& h : list.ItemList())
      if (h->gameObject()->activeSelf()) ids.push_back(h->id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  void Drag(glm::vec2 from, glm::vec2 to, int frames = 10, int settle = 4) {
    engine::ScriptedInput::Drag(engine::Time::frameCount() + 1, from, to, frames);
    Frames(frames + settle);
  }
  engine::GameObject* view = nullptr;
  engine::RectTransform* content = nullptr;
};

// Vertical grid: 2 per row, cell (210, 120), blanks: left 15, right 25, top 30, bottom 40.
TEST_F(LoopLists, ScrollViewPlacesRowsAndRecyclesBothWays) {
  MakeView({600, 1000});
  auto* sr = view->AddComponent<engine::ScrollRect>();
  sr->content.Set(content);
  sr->horizontal = false;
  sr->inertia = false;
  sr->movementType = engine::MovementType::Clamped;
  auto* list = view->AddComponent<LoopScrollView>();
  list->itemSize = {200, 100};
  list->spaceing = {10, 20};
  list->hBlank = {15, 25};
  list->vBlank = {30, 40};
  list->itemCountPerUnit = 2;
  list->itemTemplate = Row({200, 100});
  ASSERT_TRUE(list->Init(45));
  // 23 rows (a real ceiling of 45 / 2); 9 rows fit, one more can be half out at both edges.
  EXPECT_FLOAT_EQ(content->sizeDelta.y, 30 + 40 + 120 * 23);
  EXPECT_FLOAT_EQ(content->sizeDelta.x, 420 + 15 + 25);
  ASSERT_EQ(list->ItemList().size(), 20u);
  auto expected = [](int id) { return glm::vec2(-110 + 210 * (id % 2), -30 - 120 * (id / 2 + 0.5f)); };
  EXPECT_EQ(Pos(list->ItemList()[0]), expected(0));
  EXPECT_EQ(Pos(list->ItemList()[3]), glm::vec2(100, -210));
  int updates = 0;
  list->indexUpdateEvent = [&](int) { ++updates; };

  // Every row is where its id says, no id twice, and every row inside the view has an item.
  auto check = [&](const char* when) {
    std::set<int> ids;
    for (auto& h : list->ItemList()) {
      EXPECT_TRUE(ids.insert(h->id).second) << when << ": id twice " << h->id;
      EXPECT_EQ(Pos(h), expected(h->id)) << when;
    }
    float pos = list->GetScrollPosition();
    for (int id = 0; id < 45; ++id) {
      if (std::abs(pos + expected(id).y) <= 500 - 60) {
        EXPECT_TRUE(ids.count(id)) << when << ": row missing " << id;
      }
    }
  };
  Drag(kCentre + glm::vec2(0, -300), kCentre + glm::vec2(0, 400));
  EXPECT_GT(list->GetScrollPosition(), 500 + 500);
  EXPECT_GT(ActiveIds(*list).front(), 0);
  check("down the list");
  for (int i = 0; i < 4 && ActiveIds(*list).back() < 44; ++i) {
    Drag(kCentre + glm::vec2(0, -300), kCentre + glm::vec2(0, 500));
    check("on the way down");
  }
  EXPECT_EQ(ActiveIds(*list).back(), 44);
  check("at the end");
  for (int i = 0; i < 5 && ActiveIds(*list).front() > 0; ++i) {
    Drag(kCentre + glm::vec2(0, 400), kCentre + glm::vec2(0, -400));
    check("on the way up");
  }
  EXPECT_EQ(ActiveIds(*list).front(), 0);
  EXPECT_GT(updates, 0);

  // Jumping to a position shows the rows there.
  list->SetScrollPosition(500 + 120 * 5);
  check("jumped");
}

TEST_F(LoopLists, HorizontalScrollViewUsesTheVerticalBlanks) {
  MakeView({1000, 600});
  auto* sr = view->AddComponent<engine::ScrollRect>();
  sr->content.Set(content);
  sr->vertical = false;
  auto* list = view->AddComponent<LoopScrollView>();
  list->itemSize = {200, 100};
  list->vBlank = {30, 40};
  list->hBlank = {15, 25};
  list->itemCountPerUnit = 3;
  list->itemTemplate = Row({200, 100});
  ASSERT_TRUE(list->Init(7));
  EXPECT_FLOAT_EQ(content->sizeDelta.x, 15 + 25 + 200 * 3);  // 3 columns for 7 items
  EXPECT_FLOAT_EQ(content->sizeDelta.y, 100 * 3 + 30 + 40);
  // startPositionY = 40 - 370 / 2 + 50; column 1, row 2 for id 5.
  EXPECT_EQ(Pos(list->ItemList()[5]), glm::vec2(15 + 200 * 1.5f, 40 - 185 + 50 + 200));
}

// Bad set-ups are refused with a log line; an empty list builds nothing.
TEST_F(LoopLists, RefusesZeroSizesAndBuildsNothingWhenEmpty) {
  struct Case {
    const char* name;
    std::function<std::pair<bool, size_t>(LoopLists&)> run;
    bool ok;
    size_t items;
    const char* log;
  };
  auto scrollView = [](LoopLists& t, glm::vec2 itemSize, int perUnit, int total) {
    t.MakeView({600, 1000});
    auto* sr = t.view->AddComponent<engine::ScrollRect>();
    sr->content.Set(t.content);
    auto* l = t.view->AddComponent<LoopScrollView>();
    l->itemSize = itemSize;
    l->itemCountPerUnit = perUnit;
    l->itemTemplate = t.Row({100, 100});
    bool ok = l->Init(total);
    return std::pair(ok, l->ItemList().size());
  };
  auto group = [](LoopLists& t, int capacity, int pages, int total) {
    t.MakeView({1080, 600});
    auto* g = t.view->AddComponent<LoopScrollViewGroup>();
    g->content.Set(t.content);
    g->groupCapacity = capacity;
    g->groundCount = pages;
    g->itemTemplate = t.Row({100, 100});
    bool ok = g->Init(total);
    return std::pair(ok, g->ItemList().size());
  };
  auto infinite = [](LoopLists& t, glm::vec2 itemSize, int perUnit, int total) {
    t.MakeView({600, 1000});
    auto* l = t.view->AddComponent<LoopScrollViewInfinite>();
    l->content.Set(t.content);
    l->itemSize = itemSize;
    l->itemCountPerUnit = perUnit;
    l->itemTemplate = t.Row({100, 100});
    bool ok = l->Init(total);
    return std::pair(ok, l->ItemList().size());
  };
  const char* zeroSize = "zero item size or count per unit";
  const std::vector<Case> cases = {
      {"list: zero item size", [&](LoopLists& t) { return scrollView(t, {0, 100}, 2, 10); }, false, 0, zeroSize},
      {"list: zero per unit", [&](LoopLists& t) { return scrollView(t, {100, 100}, 0, 10); }, false, 0, zeroSize},
      {"list: empty", [&](LoopLists& t) { return scrollView(t, {100, 100}, 2, 0); }, true, 0, nullptr},
      {"group: zero capacity", [&](LoopLists& t) { return group(t, 0, 3, 10); }, false, 0, "zero group capacity"},
      {"group: zero pages", [&](LoopLists& t) { return group(t, 4, 0, 10); }, false, 0, "zero group capacity"},
      {"group: empty", [&](LoopLists& t) { return group(t, 4, 3, 0); }, true, 0, nullptr},
      {"group: 9 items, 4 a page", [&](LoopLists& t) { return group(t, 4, 3, 9); }, true, 12, nullptr},
      {"infinite: zero item size", [&](LoopLists& t) { return infinite(t, {100, 0}, 1, 10); }, false, 0, zeroSize},
      {"infinite: zero per unit", [&](LoopLists& t) { return infinite(t, {100, 100}, 0, 10); }, false, 0, zeroSize},
      {"infinite: empty", [&](LoopLists& t) { return infinite(t, {100, 100}, 1, 0); }, true, 0, nullptr},
  };
  for (const Case& c : cases) {
    engine::log::Capture log;
    auto [ok, items] = c.run(*this);
    EXPECT_EQ(ok, c.ok) << c.name;
    EXPECT_EQ(items, c.items) << c.name;
    if (c.log) EXPECT_TRUE(log.Contains(c.log)) << c.name;
    else EXPECT_EQ(log.Count("LIST:"), 0) << c.name;
    engine::DestroyImmediate(view);
    VERodo::ResourceManager::Instance()->ClearPool("test/row");
  }
  // The page count is a real ceiling: 9 items at 4 a page make 3 pages.
  MakeView({1080, 600});
  auto* g = view->AddComponent<LoopScrollViewGroup>();
  g->content.Set(content);
  g->itemTemplate = Row({100, 100});
  g->groupCapacity = 4;
  ASSERT_TRUE(g->Init(9, 7));
  EXPECT_EQ(g->GroupCount(), 3);
  EXPECT_EQ(g->CurrentGroupIndex(), 2);  // clamped
}

// 10 items, 3 a page: pages 0..3 (the last holds item 9 alone).
TEST_F(LoopLists, GroupPagesByDragAndWraps) {
  MakeView({1080, 600});
  auto* g = view->AddComponent<LoopScrollViewGroup>();
  g->content.Set(content);
  g->groupCapacity = 3;
  g->itemTemplate = Row({300, 300});
  std::vector<int> pages;
  int begins = 0, ends = 0;
  g->currentGroupIndexEvent = [&](int i) { pages.push_back(i); };
  g->beginScrollEvent = [&](glm::vec2) { ++begins; };
  g->endScrollEvent = [&](glm::vec2) { ++ends; };
  ASSERT_TRUE(g->Init(10));
  ASSERT_EQ(g->ItemList().size(), 9u);
  EXPECT_EQ(g->GroupCount(), 4);
  // Left page: the last group (9, then two hidden slots); middle: 0 1 2; right: 3 4 5.
  std::vector<int> shown;
  for (auto& h : g->ItemList()) shown.push_back(h->gameObject()->activeSelf() ? h->id : -h->id - 1);
  EXPECT_EQ(shown, (std::vector<int>{9, -10, -10, 0, 1, 2, 3, 4, 5}));
  Frames(1);
  auto middle = [&] {
    std::vector<int> ids;
    for (size_t b = 3; b < 6; ++b) {
      ids.push_back(g->ItemList()[b]->id);
      EXPECT_NEAR(ScreenX(g->ItemList()[b]), 540 + 360 * (int(b) - 4), 0.5);
    }
    return ids;
  };
  EXPECT_EQ(middle(), (std::vector<int>{0, 1, 2}));

  auto page = [&](float dx) {
    Drag(kCentre + glm::vec2(dx > 0 ? -250 : 250, 0), kCentre + glm::vec2(dx > 0 ? -250 + dx : 250 + dx, 0));
    EXPECT_TRUE(RunUntil([&] { return g->status() == LoopScrollViewStatus::ReadyToScroll; }, 120));
    Frames(1);
  };
  page(-400);  // content to the left: the next page
  EXPECT_EQ(g->CurrentGroupIndex(), 1);
  EXPECT_EQ(middle(), (std::vector<int>{3, 4, 5}));
  page(400);
  page(400);  // before page 0 comes the last page
  EXPECT_EQ(g->CurrentGroupIndex(), 3);
  EXPECT_EQ(g->ItemList()[3]->id, 9);
  EXPECT_FALSE(g->ItemList()[4]->gameObject()->activeSelf());
  page(-400);  // after the last page comes page 0
  EXPECT_EQ(g->CurrentGroupIndex(), 0);
  EXPECT_EQ(pages, (std::vector<int>{1, 0, 3, 0}));
  EXPECT_EQ(begins, 4);
  EXPECT_EQ(ends, 4);

  // A finger that stops holds the page still.
  int f = engine::Time::frameCount() + 1;
  engine::ScriptedInput::Down(f, kCentre);
  engine::ScriptedInput::Move(f + 1, kCentre + glm::vec2(-100, 0));
  engine::ScriptedInput::Move(f + 2, kCentre + glm::vec2(-200, 0));
  for (int i = 3; i < 12; ++i) engine::ScriptedInput::Move(f + i, kCentre + glm::vec2(-200, 0));
  engine::ScriptedInput::Up(f + 12, kCentre + glm::vec2(-200, 0));
  Frames(4);
  float held = content->anchoredPosition.x;
  Frames(6);
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, held);
  EXPECT_EQ(g->status(), LoopScrollViewStatus::Scrolling);
  EXPECT_TRUE(RunUntil([&] { return g->status() == LoopScrollViewStatus::ReadyToScroll; }, 120));
  EXPECT_EQ(g->CurrentGroupIndex(), 1);
}

class InfiniteList : public LoopLists {
 protected:
  // Vertical, rows of 100 in a 1000-high view, one per row.
  LoopScrollViewInfinite* Make(int total, bool loop, float offset) {
    MakeView({600, 1000});
    auto* l = view->AddComponent<LoopScrollViewInfinite>();
    l->content.Set(content);
    l->itemSize = {600, 100};
    l->isLoop = loop;
    l->itemTemplate = Row({600, 100});
    EXPECT_TRUE(l->Init(total, offset));
    return l;
  }
  // Rows at their ids' places (id 0 at content y 0, id k at -100 k, modulo the length), the
  // view covered without gaps by the visible rows.
  void CheckRows(LoopScrollViewInfinite* l, int total, const char* when) {
    float pos = l->GetScrollPosition();
    std::vector<float> ys;
    for (auto& h : l->ItemList()) {
      if (!h->gameObject()->activeSelf()) continue;
      float y = Pos(h).y;
      int logical = int(std::lround(-y / 100));
      EXPECT_EQ(h->id, ((logical % total) + total) % total) << when;
      EXPECT_FLOAT_EQ(Pos(h).x, 0) << when;
      ys.push_back(pos + y);
    }
    std::sort(ys.begin(), ys.end());
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_NEAR(ys[i] - ys[i - 1], 100, 0.01) << when;
    ASSERT_FALSE(ys.empty());
    EXPECT_LE(ys.front(), -450 + 0.01) << when;
    EXPECT_GE(ys.back(), 450 - 0.01) << when;
  }
};

TEST_F(InfiniteList, LoopWrapsAroundBothWaysAndSlowsDown) {
  auto* l = Make(12, true, 0);
  ASSERT_EQ(l->ItemList().size(), 11u);
  EXPECT_EQ(l->ItemList()[0]->id, 7);  // the top row shows the list's tail
  CheckRows(l, 12, "start");
  std::set<int> ring;
  l->indexUpdateEvent = [&](int i) { ring.insert(i); };
  // More than a whole turn of the list up, then down past id 0.
  for (int i = 0; i < 3; ++i) Drag(kCentre + glm::vec2(0, -400), kCentre + glm::vec2(0, 400), 8, 2);
  EXPECT_TRUE(RunUntil([&] { return l->status() == LoopScrollViewStatus::Stop; }, 300));
  EXPECT_GT(l->GetScrollPosition(), 1200);
  CheckRows(l, 12, "after a turn");
  EXPECT_EQ(ring.size(), 11u);
  for (int i = 0; i < 5; ++i) Drag(kCentre + glm::vec2(0, 400), kCentre + glm::vec2(0, -400), 8, 2);
  EXPECT_TRUE(RunUntil([&] { return l->status() == LoopScrollViewStatus::Stop; }, 300));
  EXPECT_LT(l->GetScrollPosition(), -800);
  CheckRows(l, 12, "above id 0");

  // Released while moving it slides on the same way, slower each frame, and stops.
  Drag(kCentre, kCentre + glm::vec2(0, 300), 6, 2);
  ASSERT_EQ(l->status(), LoopScrollViewStatus::Slide);
  float last = l->GetScrollPosition(), lastStep = 1e9f;
  for (int i = 0; i < 200 && l->status() == LoopScrollViewStatus::Slide; ++i) {
    Frames(1);
    float step = l->GetScrollPosition() - last;
    EXPECT_GE(step, 0);
    EXPECT_LE(step, lastStep + 1e-3f);
    last += step;
    lastStep = step;
  }
  EXPECT_EQ(l->status(), LoopScrollViewStatus::Stop);
  CheckRows(l, 12, "after the slide");

  // An inertia shorter than a frame stops at once instead of swinging back.
  l->inertia = 0.001f;
  Drag(kCentre, kCentre + glm::vec2(0, 300), 6, 2);
  float released = l->GetScrollPosition();
  Frames(2);
  EXPECT_EQ(l->status(), LoopScrollViewStatus::Stop);
  EXPECT_FLOAT_EQ(l->GetScrollPosition(), released);
}

TEST_F(InfiniteList, WithoutLoopStopsAtBothEnds) {
  // Offset 450 puts id 0 at the top of the view.
  auto* l = Make(15, false, 450);
  EXPECT_EQ(l->ItemList()[0]->id, 0);
  EXPECT_FLOAT_EQ(Pos(l->ItemList()[0]).y + 450, 450);
  CheckRows(l, 15, "start");
  Drag(kCentre + glm::vec2(0, 300), kCentre + glm::vec2(0, -300));
  EXPECT_FLOAT_EQ(l->GetScrollPosition(), 450);
  EXPECT_FALSE(l->isCanMoveUp());
  for (int i = 0; i < 3; ++i) Drag(kCentre + glm::vec2(0, -400), kCentre + glm::vec2(0, 400));
  EXPECT_TRUE(RunUntil([&] { return l->status() == LoopScrollViewStatus::Stop; }, 300));
  // The last row's bottom on the view's bottom: 14 rows below row 0.
  EXPECT_FLOAT_EQ(l->GetScrollPosition(), -500 + 100 * 14 + 50);
  EXPECT_FALSE(l->isCanMoveDown());
  EXPECT_TRUE(l->isCanMoveUp());
  auto ids = ActiveIds(*l);
  EXPECT_EQ(ids.back(), 14);
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());  // nothing wrapped
  CheckRows(l, 15, "end");
  Drag(kCentre + glm::vec2(0, 200), kCentre + glm::vec2(0, -200));
  EXPECT_TRUE(l->isCanMoveDown());
  // The design's local y: a vertical list moves its content along y only.
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);
}

// Three to a row, 10 items: rows recycle whole and the ids run on across the wrap.
TEST_F(InfiniteList, GridRowsRecycleTogether) {
  MakeView({600, 1000});
  auto* l = view->AddComponent<LoopScrollViewInfinite>();
  l->content.Set(content);
  l->itemSize = {180, 100};
  l->spaceing = {10, 20};
  l->hBlank = {15, 0};
  l->itemCountPerUnit = 3;
  l->isLoop = true;
  l->itemTemplate = Row({180, 100});
  ASSERT_TRUE(l->Init(10, 0));
  ASSERT_EQ(l->ItemList().size(), 10u * 3);  // min(10, 9 rows + 1) rows of 3
  auto check = [&](const char* when) {
    std::set<int> logicals;
    for (auto& h : l->ItemList()) {
      glm::vec2 p = Pos(h);
      int row = int(std::lround(-p.y / 120));
      float col = (p.x - 15 + (300 - 90)) / (190 + 10);  // x step: cell + spacing
      EXPECT_NEAR(col, std::round(col), 1e-3) << when;
      int logical = row * 3 + int(std::lround(col));
      EXPECT_EQ(h->id, ((logical % 10) + 10) % 10) << when;
      EXPECT_TRUE(logicals.insert(logical).second) << when;
    }
  };
  check("start");
  for (int i = 0; i < 3; ++i) Drag(kCentre + glm::vec2(0, -400), kCentre + glm::vec2(0, 400), 8, 2);
  EXPECT_TRUE(RunUntil([&] { return l->status() == LoopScrollViewStatus::Stop; }, 300));
  check("after dragging up");
  for (int i = 0; i < 5; ++i) Drag(kCentre + glm::vec2(0, 400), kCentre + glm::vec2(0, -400), 8, 2);
  EXPECT_TRUE(RunUntil([&] { return l->status() == LoopScrollViewStatus::Stop; }, 300));
  check("after dragging down");
}

TEST_F(LoopLists, HorizontalInfiniteWrapsAndSitsBelowTheTopBlank) {
  MakeView({1000, 600});
  auto* l = view->AddComponent<LoopScrollViewInfinite>();
  l->content.Set(content);
  l->vertical = false;
  l->itemSize = {200, 100};
  l->vBlank = {30, 0};
  l->itemTemplate = Row({200, 100});
  ASSERT_TRUE(l->Init(7, 0));
  ASSERT_EQ(l->ItemList().size(), 6u);
  for (auto& h : l->ItemList()) {
    EXPECT_FLOAT_EQ(Pos(h).y, 300 - 50 - 30);
    int logical = int(std::lround(Pos(h).x / 200));
    EXPECT_EQ(h->id, ((logical % 7) + 7) % 7);
  }
  for (int i = 0; i < 4; ++i) Drag(kCentre + glm::vec2(400, 0), kCentre + glm::vec2(-400, 0), 8, 2);
  EXPECT_TRUE(RunUntil([&] { return l->status() == LoopScrollViewStatus::Stop; }, 300));
  EXPECT_LT(l->GetScrollPosition(), -1400);
  float pos = l->GetScrollPosition();
  std::vector<float> xs;
  for (auto& h : l->ItemList()) {
    int logical = int(std::lround(Pos(h).x / 200));
    EXPECT_EQ(h->id, ((logical % 7) + 7) % 7);
    xs.push_back(pos + Pos(h).x);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_LE(xs.front(), -400 + 0.01);
  EXPECT_GE(xs.back(), 400 - 0.01);
}

}  // namespace
