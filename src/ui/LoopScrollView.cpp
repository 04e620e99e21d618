/*
 * Shows a long list or grid through a small set of pooled items that are renumbered and moved as
 * the content scrolls. Init has to run first: it measures the cell, sizes and aligns the content,
 * builds the items and hooks the scroll listener. From then on a scroll event reaches OnScroll,
 * which shifts the id of an item that left the view by the number of items and hands it to Place.
 * PositionOf derives the position from the id, so id, place and shown data have to change
 * together. The loop_list functions do the pool and placement work.
 */
#include "ui/LoopScrollView.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/ResourceManager.h"

PAIRFALL_COMPONENT(LoopScrollView)
PAIRFALL_COMPONENT(LoopScrollViewItem)

namespace loop_list {

LoopScrollViewItem* TakeItem(const std::string& itemTemplate, engine::GameObject* parent) {
  auto* rm = VERodo::ResourceManager::Instance();
  engine::GameObject* go = rm ? rm->GetObjectFromPool(itemTemplate, true, 1, "LoopScrollViewItem") : nullptr;
  if (!go) return nullptr;
  auto* item = go->GetComponent<LoopScrollViewItem>();
  if (!item) {
    engine::log::Error("LIST: template {} has no LoopScrollViewItem", itemTemplate);
    // The object has already left the pool at this point, so it has to go back before the failure
    // is returned.
    rm->ReturnObjectToPool(go);
    return nullptr;
  }
  go->SetParent(parent, false);
  go->transform().localScale = glm::vec3(1);
  return item;
}

void ReturnItems(std::vector<engine::Handle<LoopScrollViewItem>>& items) {
  auto* rm = VERodo::ResourceManager::Instance();
  for (auto& h : items)
    if (h && rm) rm->ReturnObjectToPool(h->gameObject());
  items.clear();
}

void PlaceAt(LoopScrollViewItem* item, engine::RectTransform* content, glm::vec2 pos) {
  if (auto* rt = item->gameObject()->GetComponent<engine::RectTransform>()) {
    // With both anchors on the content's pivot, the anchored position counts from the same origin
    // as the localPosition fallback below, so callers can pass one coordinate for either case.
    rt->anchorMin = rt->anchorMax = content ? content->pivot : glm::vec2(0.5f);
    rt->SetAnchoredPosition(pos);
  } else {
    item->transform().localPosition = {pos, 0};
  }
}

}  // namespace loop_list

bool LoopScrollView::Vertical() const {
  auto* sr = scrollRect_.Get();
  return !sr || sr->vertical;
}

bool LoopScrollView::Init(int totalCount) {
  scrollRect_ = gameObject()->GetComponent<engine::ScrollRect>();
  engine::ScrollRect* sr = scrollRect_.Get();
  if (!sr || !sr->content) {
    engine::log::Error("LIST: {} needs a scroll view with content", gameObject()->name());
    return false;
  }
  cellSize_ = itemSize + spaceing;
  if (itemCountPerUnit <= 0 || cellSize_.x <= 0 || cellSize_.y <= 0) {
    engine::log::Error("LIST: {} has a zero item size or count per unit", gameObject()->name());
    return false;
  }
  content_ = sr->content.Get();
  loop_list::ReturnItems(itemList_);
  totalCount_ = std::max(0, totalCount);
  int p = itemCountPerUnit;
  int units = (totalCount_ + p - 1) / p;  // a real ceiling
  auto* view = gameObject()->GetComponent<engine::RectTransform>();
  glm::vec2 vs = view ? view->size() : glm::vec2(0);
  engine::RectTransform* c = content_.Get();
  int count;
  if (Vertical()) {
    c->sizeDelta = {cellSize_.x * p + hBlank.x + hBlank.y, vBlank.y + vBlank.x + cellSize_.y * units};
    // One row more than fits, so a row can be half out at both edges without a gap.
    count = std::min(totalCount_, (int(std::ceil((vs.y + 2 * preloadThreshold) / cellSize_.y)) + 1) * p);
    // Centre of the first column, counted from the middle of the content: two cells of 100 with
    // blanks of 10 make a width of 220, so it is 10 - 110 + 50 = -50 and the second column lands
    // on 50.
    startPositionX_ = hBlank.x - c->sizeDelta.x * 0.5f + cellSize_.x * 0.5f;
    c->pivot = {0.5f, 1};
    c->anchorMin = c->anchorMax = {0.5f, 0.5f};
    c->SetAnchoredPosition({0, vs.y * 0.5f});
  } else {
    c->sizeDelta = {hBlank.y + hBlank.x + cellSize_.x * units, cellSize_.y * p + vBlank.x + vBlank.y};
    count = std::min(totalCount_, (int(std::ceil((vs.x + 2 * preloadThreshold) / cellSize_.x)) + 1) * p);
    startPositionY_ = vBlank.y - c->sizeDelta.y * 0.5f + cellSize_.y * 0.5f;
    c->pivot = {0, 0.5f};
    c->anchorMin = c->anchorMax = {0.5f, 0.5f};
    c->SetAnchoredPosition({-vs.x * 0.5f, 0});
  }
  if (totalCount_ == 0) return true;  // nothing to build
  if (itemTemplate.empty()) {
    engine::log::Error("LIST: {} has no item template", gameObject()->name());
    return false;
  }
  for (int k = 0; k < count; ++k) {
    LoopScrollViewItem* item = loop_list::TakeItem(itemTemplate, c->gameObject());
    if (!item) break;
    Place(item, k);
    itemList_.emplace_back(item);
  }
  lastPosition_ = GetScrollPosition();
  // Hooked once, since a second listener after another Init would run the recycling twice for one
  // scroll event.
  if (!listener_) listener_ = sr->onValueChanged.AddListener([this](glm::vec2) { OnScroll(); });
  return true;
}

// k / p is the row (the column when horizontal) and k % p the place inside it; the 0.5 gives the
// centre. With cells 100 high, 2 per row and no blank, item 5 is in row 2, column 1, at y = -250.
glm::vec2 LoopScrollView::PositionOf(int k) const {
  int p = itemCountPerUnit;
  if (Vertical()) return {startPositionX_ + cellSize_.x * (k % p), -vBlank.x - cellSize_.y * (float(k / p) + 0.5f)};
  return {hBlank.x + cellSize_.x * (float(k / p) + 0.5f), startPositionY_ + cellSize_.y * (k % p)};
}

void LoopScrollView::Place(LoopScrollViewItem* item, int k) {
  loop_list::PlaceAt(item, content_.Get(), PositionOf(k));
  // The base UpdateItem stores k in id, which OnScroll and RefreshAll read back; an override has
  // to keep doing so, or recycling would work from a stale position.
  item->UpdateItem(k);
}

float LoopScrollView::GetScrollPosition() const {
  engine::RectTransform* c = content_.Get();
  if (!c) return 0;
  return Vertical() ? c->anchoredPosition.y : c->anchoredPosition.x;
}

void LoopScrollView::OnScroll() {
  engine::RectTransform* c = content_.Get();
  auto* view = gameObject()->GetComponent<engine::RectTransform>();
  if (!c || !view || itemList_.empty()) return;
  glm::vec2 vs = view->size();
  float pos = GetScrollPosition();
  int n = int(itemList_.size());
  // Recycle until every item is inside the view and its margin.
  for (int guard = 0; guard < n * 4; ++guard) {
    bool moved = false;
    for (int i = 0; i < n; ++i) {
      LoopScrollViewItem* it = itemList_[size_t(i)].Get();
      if (!it) continue;
      glm::vec2 local = PositionOf(it->id);
      if (Vertical()) {
        // Item centre in view space: content top at pos - ... (view centre is 0).
        float y = pos + local.y;
        // The half cell means the whole item has passed the margin. View 500, margin 50, cell 100
        // and no blank give a limit of 350: row 0 starts at 200 and moves on once pos passes 400.
        // The direction test keeps an item just sent down from being sent back in the same call.
        if (pos > lastPosition_ && y > vs.y * 0.5f + preloadThreshold + cellSize_.y * 0.5f) {
          int nid = it->id + n;
          if (nid < totalCount_) { Place(it, nid); moved = true; }
        } else if (pos < lastPosition_ && y < -vs.y * 0.5f - preloadThreshold - cellSize_.y * 0.5f) {
          int nid = it->id - n;
          if (nid >= 0) { Place(it, nid); moved = true; }
        }
      } else {
        float x = pos + local.x;
        if (pos < lastPosition_ && x < -vs.x * 0.5f - preloadThreshold - cellSize_.x * 0.5f) {
          int nid = it->id + n;
          if (nid < totalCount_) { Place(it, nid); moved = true; }
        } else if (pos > lastPosition_ && x > vs.x * 0.5f + preloadThreshold + cellSize_.x * 0.5f) {
          int nid = it->id - n;
          if (nid >= 0) { Place(it, nid); moved = true; }
        }
      }
    }
    if (!moved) break;
  }
  lastPosition_ = pos;
  if (indexUpdateEvent) indexUpdateEvent(0);
}

void LoopScrollView::RefreshAll() {
  for (auto& h : itemList_)
    if (LoopScrollViewItem* it = h.Get()) it->UpdateItem(it->id);
}

void LoopScrollView::SetScrollPosition(float position) {
  engine::RectTransform* c = content_.Get();
  auto* view = gameObject()->GetComponent<engine::RectTransform>();
  if (!c || !view) return;
  glm::vec2 ap = c->anchoredPosition;
  if (Vertical()) ap.y = position;
  else ap.x = position;
  c->SetAnchoredPosition(ap);
  glm::vec2 vs = view->size();
  int first = 0;
  for (int k = 0; k < totalCount_; ++k) {
    glm::vec2 l = PositionOf(k);
    float edge = Vertical() ? position + l.y : position + l.x;
    bool inside = Vertical() ? edge <= vs.y * 0.5f + preloadThreshold : edge >= -vs.x * 0.5f - preloadThreshold;
    if (inside) {
      first = k - k % itemCountPerUnit;
      break;
    }
  }
  // Near the end the start is pulled back so the last item still gets a valid id: with 20 entries
  // and 8 items it is at most 12, which shows 12 to 19.
  first = std::max(0, std::min(first, totalCount_ - int(itemList_.size())));
  for (size_t i = 0; i < itemList_.size(); ++i)
    if (LoopScrollViewItem* it = itemList_[i].Get()) Place(it, first + int(i));
  // OnScroll takes its direction from lastPosition_, so a jump has to update it too, or the next
  // small scroll could be read the wrong way.
  lastPosition_ = position;
}

void LoopScrollView::SetScrollEnable(bool enable) {
  if (engine::ScrollRect* sr = scrollRect_.Get()) sr->SetEnabled(enable);
}
