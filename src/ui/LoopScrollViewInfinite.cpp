/*
 * Scrolls its own content from drags and inertia while a ring of pooled items is reused on both
 * sides. Drags add to pending_, Update turns the frame's sum into a MoveBy, and after the release
 * it goes on calling MoveBy with a shrinking delta_. MoveBy limits the move at the ends, shifts
 * the content and calls Recycle, which finds the outermost items by logical_ and passes them to
 * Show. logical_ runs parallel to itemList_ and holds unwrapped, possibly negative positions; the
 * wrapped index is worked out when Show fills the item.
 */
#include "ui/LoopScrollViewInfinite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

PAIRFALL_COMPONENT(LoopScrollViewInfinite)

namespace {

// Rounds down for a negative a as well, where plain division would go towards zero: with 3 per
// row, -1 gives row -1 and -4 gives row -2. b has to be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int Mod(int a, int n) { return n > 0 ? ((a % n) + n) % n : 0; }
constexpr float kStopSpeed = 0.01f;  // an inertia move below this ends the slide

}  // namespace

glm::vec2 LoopScrollViewInfinite::ViewSize() const {
  auto* view = gameObject()->GetComponent<engine::RectTransform>();
  return view ? view->size() : glm::vec2(0);
}

bool LoopScrollViewInfinite::Init(int totalCount, float offset) {
  // The old state is dropped before the checks, so an Init that fails them leaves an empty list
  // that ignores drags and moves.
  loop_list::ReturnItems(itemList_);
  logical_.clear();
  totalCount_ = 0;
  status_ = LoopScrollViewStatus::Stop;
  delta_ = pending_ = {0, 0};
  isCanMoveDown_ = isCanMoveUp_ = true;
  engine::RectTransform* c = content.Get();
  if (!c) {
    engine::log::Error("LIST: {} has no content", gameObject()->name());
    return false;
  }
  cellSize_ = itemSize + spaceing;
  if (itemCountPerUnit <= 0 || cellSize_.x <= 0 || cellSize_.y <= 0) {
    engine::log::Error("LIST: {} has a zero item size or count per unit", gameObject()->name());
    return false;
  }
  // The list moves its content itself; a scroll view beside it would fight over the drag.
  scrollRect_ = gameObject()->GetComponent<engine::ScrollRect>();
  if (engine::ScrollRect* sr = scrollRect_.Get()) sr->SetEnabled(false);
  totalCount_ = std::max(0, totalCount);
  glm::vec2 vs = ViewSize();
  c->anchorMin = c->anchorMax = {0.5f, 0.5f};
  int p = Unit();
  int count = 0, firstLogical = 0;
  if (vertical) {
    c->SetAnchoredPosition({c->anchoredPosition.x, offset});
    // One row more than fits, so a row can be half out at both edges without a gap.
    int rows = std::min(totalCount_, int(std::ceil((vs.y + 2 * preloadThreshold) / cellSize_.y)) + 1);
    float f = vs.y * 0.5f + preloadThreshold - offset;  // content origin to the preload top edge
    int g = f > 0 ? int(std::floor(f / cellSize_.y)) * p : int(std::ceil(-f / cellSize_.y)) * p;
    // The first row is the topmost one whose centre is not above the preload edge. View 500, cell
    // 100, no margin, offset 0 and 2 per row give f = 250 and g = 4, so it starts at -4, which is
    // row -2 with its centre at 200.
    firstLogical = f > 0 ? -g : g;
    startPosition_ = cellSize_.y * (f > 0 ? 1.0f : f < 0 ? -1.0f : 0.0f) * float(g / p);
    count = rows * p;
  } else {
    c->SetAnchoredPosition({offset, c->anchoredPosition.y});
    count = std::min(totalCount_, int(std::ceil((vs.x + 2 * preloadThreshold) / cellSize_.x)) + 1);
    // The same idea from the left: view 600, cell 100, no margin and offset -200 give f = 100, so
    // the first item is -1, centred on the left edge at -300.
    float f = offset + vs.x * 0.5f + preloadThreshold;  // preload left edge to the content origin
    int e = f > 0 ? int(std::floor(f / cellSize_.x)) : int(std::ceil(-f / cellSize_.x));
    firstLogical = f > 0 ? -e : e;
    startPosition_ = -(f > 0 ? 1.0f : f < 0 ? -1.0f : 0.0f) * float(e) * cellSize_.x;
  }
  lastPosition_ = offset;
  if (totalCount_ == 0) return true;  // nothing to build
  if (itemTemplate.empty()) {
    engine::log::Error("LIST: {} has no item template", gameObject()->name());
    return false;
  }
  for (int i = 0; i < count; ++i) {
    LoopScrollViewItem* item = loop_list::TakeItem(itemTemplate, c->gameObject());
    if (!item) break;
    itemList_.emplace_back(item);
    // Show writes logical_[ring], so the entry has to exist first.
    logical_.push_back(0);
    Show(itemList_.size() - 1, firstLogical + i);
  }
  return true;
}

glm::vec2 LoopScrollViewInfinite::PositionOf(int logical) const {
  glm::vec2 vs = ViewSize();
  if (!vertical) return {cellSize_.x * float(logical), vs.y * 0.5f - itemSize.y * 0.5f - vBlank.x};
  int p = Unit();
  int row = FloorDiv(logical, p), col = logical - row * p;
  float x = hBlank.x + (cellSize_.x + spaceing.x) * float(col) - (vs.x * 0.5f - itemSize.x * 0.5f);
  return {x, -cellSize_.y * float(row)};
}

void LoopScrollViewInfinite::Show(size_t ring, int logical) {
  LoopScrollViewItem* item = itemList_[ring].Get();
  // Stored even if the item is gone, as Recycle orders the ring by these values.
  logical_[ring] = logical;
  if (!item) return;
  loop_list::PlaceAt(item, content.Get(), PositionOf(logical));
  // Past the ends of a list that does not wrap there is nothing to show.
  bool inside = !vertical || isLoop || (logical >= 0 && logical < totalCount_);
  item->gameObject()->SetActive(inside);
  // With 10 entries, position 12 shows entry 2 and -1 shows 9; a hidden item gets a wrapped, valid
  // index too.
  item->UpdateItem(Mod(logical, totalCount_));
}

void LoopScrollViewInfinite::RefreshAll() {
  for (auto& h : itemList_)
    if (LoopScrollViewItem* it = h.Get()) it->UpdateItem(it->id);
}

float LoopScrollViewInfinite::GetScrollPosition() const {
  engine::RectTransform* c = content.Get();
  if (!c) return 0;
  return vertical ? c->anchoredPosition.y : c->anchoredPosition.x;
}

glm::vec2 LoopScrollViewInfinite::LocalDelta(glm::vec2 screenDelta) const {
  glm::vec3 s = transform().lossyScale();
  return {s.x != 0 ? screenDelta.x / s.x : 0, s.y != 0 ? screenDelta.y / s.y : 0};
}

void LoopScrollViewInfinite::MoveBy(float d) {
  engine::RectTransform* c = content.Get();
  if (!c || itemList_.empty() || d == 0) return;
  float pos = GetScrollPosition(), next = pos + d;
  if (vertical && !isLoop) {
    // The first row's top stays at or above the view's top, the last row's bottom at or below
    // its bottom (blanks included); a position already past an end only moves back.
    float h = ViewSize().y;
    int rows = (totalCount_ + Unit() - 1) / Unit();
    float minC = h * 0.5f - itemSize.y * 0.5f - vBlank.x;
    // View 500, items 90 high, cells of 100, no blanks and 20 rows: minC = 250 - 45 = 205 and maxC
    // = -250 + 1900 + 45 = 1695. For a list shorter than the view the formula would fall below
    // minC; the max makes both ends meet, so the list stays put.
    float maxC = std::max(minC, -h * 0.5f + cellSize_.y * float(rows - 1) + itemSize.y * 0.5f + vBlank.y);
    if (d > 0 && next >= maxC) {
      next = std::max(pos, maxC);
      isCanMoveDown_ = false;
      // Clearing both drops what is left of the drag and lets Update see a slide as finished.
      delta_ = pending_ = {0, 0};
    } else if (d < 0 && next <= minC) {
      next = std::min(pos, minC);
      isCanMoveUp_ = false;
      delta_ = pending_ = {0, 0};
    }
    if (next == pos) return;
  }
  glm::vec2 ap = c->anchoredPosition;
  (vertical ? ap.y : ap.x) = next;
  c->SetAnchoredPosition(ap);
  Recycle(next - pos);
  lastPosition_ = next;
}

void LoopScrollViewInfinite::Recycle(float d) {
  glm::vec2 vs = ViewSize();
  float pos = GetScrollPosition();
  int n = int(itemList_.size()), p = Unit();
  // Moving one way frees the other end again.
  if (d > 0) (vertical ? isCanMoveUp_ : isCanMoveDown_) = true;
  if (d < 0) (vertical ? isCanMoveDown_ : isCanMoveUp_) = true;
  for (int guard = 0; guard < n * 4 + 4; ++guard) {
    auto [lo, hi] = std::minmax_element(logical_.begin(), logical_.end());
    bool moved = false;
    if (vertical) {
      if (d > 0) {
        // The top row left above the view: it comes back below the bottom row.
        int row = FloorDiv(*lo, p);
        if (pos + PositionOf(*lo).y <= vs.y * 0.5f + preloadThreshold + cellSize_.y * 0.5f) break;
        // With 20 entries and 7 items, one per row, row 13 is the last possible top row: 13 + 7
        // reaches the end, so rows 13 to 19 stay.
        if (!isLoop && (row * p + n) >= totalCount_) {
          isCanMoveDown_ = false;
          break;
        }
        for (int i = 0; i < n; ++i)
          if (FloorDiv(logical_[size_t(i)], p) == row) {
            Show(size_t(i), logical_[size_t(i)] + n);
            if (indexUpdateEvent) indexUpdateEvent(i);
            moved = true;
          }
      } else {
        int row = FloorDiv(*hi, p);
        if (pos + PositionOf(*hi).y >= -vs.y * 0.5f - preloadThreshold - cellSize_.y * 0.5f) break;
        if (!isLoop && row * p - n < 0) {
          isCanMoveUp_ = false;
          break;
        }
        for (int i = 0; i < n; ++i)
          if (FloorDiv(logical_[size_t(i)], p) == row) {
            Show(size_t(i), logical_[size_t(i)] - n);
            if (indexUpdateEvent) indexUpdateEvent(i);
            moved = true;
          }
      }
    } else {
      // Moving left takes the lowest item to the right end, moving right takes the highest to the
      // left end. There is no end test here: a sideways list wraps even without isLoop.
      size_t i = size_t((d < 0 ? lo : hi) - logical_.begin());
      float x = pos + PositionOf(logical_[i]).x;
      float edge = vs.x * 0.5f + preloadThreshold + cellSize_.x * 0.5f;
      if (d < 0 && x < -edge) {
        Show(i, logical_[i] + n);
        moved = true;
      } else if (d > 0 && x > edge) {
        Show(i, logical_[i] - n);
        moved = true;
      }
      if (moved && indexUpdateEvent) indexUpdateEvent(int(i));
    }
    if (!moved) break;
  }
}

void LoopScrollViewInfinite::OnBeginDrag(engine::PointerEventData& e) {
  if (itemList_.empty()) return;
  // Accepted in any state, so a touch catches a list that is still sliding.
  status_ = LoopScrollViewStatus::Scrolling;
  delta_ = LocalDelta(e.delta);
  pending_ = {0, 0};
  if (beginScrollEvent) beginScrollEvent(delta_);
}

void LoopScrollViewInfinite::OnDrag(engine::PointerEventData& e) {
  if (status_ != LoopScrollViewStatus::Scrolling) return;
  delta_ = LocalDelta(e.delta);
  pending_ += delta_;  // applied once by the frame's update
}

void LoopScrollViewInfinite::OnEndDrag(engine::PointerEventData&) {
  if (status_ != LoopScrollViewStatus::Scrolling) return;
  glm::vec2 rest = pending_;
  pending_ = {0, 0};
  // Applied before the slide starts; if this move hits an end, MoveBy clears delta_ and the next
  // Update stops the list.
  MoveBy(vertical ? rest.y : rest.x);
  status_ = LoopScrollViewStatus::Slide;
  if (endScrollEvent) endScrollEvent(delta_);
}

void LoopScrollViewInfinite::Update() {
  if (status_ == LoopScrollViewStatus::Scrolling) {
    // Only this frame's moves: a finger at rest holds the list, and a release after a rest
    // does not fling it.
    delta_ = pending_;
    pending_ = {0, 0};
    MoveBy(vertical ? delta_.y : delta_.x);
  } else if (status_ == LoopScrollViewStatus::Slide) {
    // The share of the move lost in this frame: 0.03 s at an inertia of 0.3 gives 0.1, so a move
    // of 20 becomes 18, then 16.2. An inertia of zero or less stops the list at once.
    float k = inertia > 0 ? std::clamp(engine::Time::deltaTime() / inertia, 0.0f, 1.0f) : 1.0f;
    delta_ = glm::mix(delta_, glm::vec2(0), k);
    float d = vertical ? delta_.y : delta_.x;
    if (std::abs(d) < kStopSpeed) {
      delta_ = {0, 0};
      status_ = LoopScrollViewStatus::Stop;
      return;
    }
    MoveBy(d);
    if (delta_ == glm::vec2(0)) status_ = LoopScrollViewStatus::Stop;  // stopped at an end
  }
}
