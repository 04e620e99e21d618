/*
 * Runs a sideways carousel that moves one whole page per swipe and wraps round. The status gates
 * the path: OnBeginDrag accepts a drag only in ReadyToScroll, OnDrag gathers moves that Update
 * applies, OnEndDrag picks the neighbouring page, and the next Update starts the tween and holds
 * Stop while it runs. FinishSlide then changes the page index, has UpdateAllItem lay the items out
 * round the new page and reopens the list for drags. Init has to come first, as it sets the page
 * counts and the drag scale.
 */
#include "ui/LoopScrollViewGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "ui/UIManager.h"

PAIRFALL_COMPONENT(LoopScrollViewGroup)

namespace {

// The UI root's canvas, else the canvas above the list.
engine::Canvas* RootCanvasOf(engine::GameObject* go) {
  if (engine::GameObject* root = UIManager::Instance().Canvas())
    if (auto* c = root->GetComponent<engine::Canvas>()) return c;
  engine::Canvas* found = nullptr;
  for (engine::GameObject* g = go; g; g = g->GetParent())
    if (auto* c = g->GetComponent<engine::Canvas>()) found = c;
  return found;
}

// In C++ -1 % 3 is -1, so n is added before the second remainder: Wrap(-1, 3) gives 2.
int Wrap(int i, int n) { return n > 0 ? ((i % n) + n) % n : 0; }

}  // namespace

bool LoopScrollViewGroup::Init(int totalCount, int index) {
  status_ = LoopScrollViewStatus::ReadyToScroll;
  slide_.Kill();
  ClearAllItem();
  totalCount_ = groupCount_ = maxCount_ = currentGroupIndex_ = 0;
  delta_ = {0, 0};
  if (!content.Get()) {
    engine::log::Error("LIST: {} has no content", gameObject()->name());
    return false;
  }
  if (groupCapacity <= 0 || groundCount <= 0) {
    engine::log::Error("LIST: {} has a zero group capacity or page count", gameObject()->name());
    return false;
  }
  if (engine::Canvas* c = RootCanvasOf(gameObject())) referenceResolution_ = c->referenceResolution;
  float refW = referenceResolution_.x;
  // Turns screen pixels into canvas units: a reference width of 1080 on a screen 540 pixels wide
  // doubles a drag. The max avoids a division by zero.
  distanceScaler_ = refW / float(std::max(1, engine::Screen::width()));
  totalCount_ = std::max(0, totalCount);
  groupCount_ = (totalCount_ + groupCapacity - 1) / groupCapacity;  // a real ceiling
  // Counts the empty slots of the last page too: 10 items at 4 per page make 3 pages and 12 slots.
  maxCount_ = groupCapacity * groupCount_;
  currentGroupIndex_ = std::clamp(index, 0, std::max(0, groupCount_ - 1));
  cellSize_ = {(refW - 2 * hBlank) / float(groupCapacity), referenceResolution_.y - 2 * vBlank};
  if (vertical || totalCount_ == 0) return true;  // only horizontal carousels page
  SetContentX(-0.5f * refW - refW * float(currentGroupIndex_));
  for (int i = 0; i < groupCapacity * groundCount; ++i) {
    LoopScrollViewItem* item = loop_list::TakeItem(itemTemplate, content->gameObject());
    if (!item) break;
    item->transform().localScale = glm::vec3(itemScale, itemScale, 1);
    itemList_.emplace_back(item);
  }
  UpdateAllItem();
  return true;
}

void LoopScrollViewGroup::ClearAllItem() { loop_list::ReturnItems(itemList_); }

float LoopScrollViewGroup::ContentX() const {
  engine::RectTransform* c = content.Get();
  return c ? c->anchoredPosition.x : 0;
}

void LoopScrollViewGroup::SetContentX(float x) {
  if (engine::RectTransform* c = content.Get()) c->SetAnchoredPosition({x, c->anchoredPosition.y});
}

void LoopScrollViewGroup::UpdateAllItem() {
  engine::RectTransform* c = content.Get();
  if (!c || maxCount_ == 0) return;
  c->Apply();
  float refW = referenceResolution_.x;
  // The current page sits in the middle of the kept pages.
  int first = Wrap(currentGroupIndex_ - (groundCount - 1) / 2, groupCount_) * groupCapacity;
  // Positions are worked out in the list's own space and then converted to the content's, so the
  // kept pages surround the view wherever the content has drifted to. Paging can go on in one
  // direction without moving the content back.
  glm::mat4 toContent = c->transform().WorldToLocalMatrix() * transform().LocalToWorldMatrix();
  for (size_t b = 0; b < itemList_.size(); ++b) {
    LoopScrollViewItem* item = itemList_[b].Get();
    if (!item) continue;
    int page = int(b) / groupCapacity, slot = int(b) % groupCapacity;
    // With 3 pages of 4, all 3 kept and page 0 current, first is 8 and the items show 8 to 11, 0
    // to 3 and 4 to 7.
    int shown = (first + int(b)) % maxCount_;
    float x = hBlank + refW * (float(page) - float(groundCount) * 0.5f) + cellSize_.x * (float(slot) + 0.5f);
    glm::vec4 local = toContent * glm::vec4(x, 0, 0, 1);
    loop_list::PlaceAt(item, c, {local.x, local.y});
    if (shown >= totalCount_) {
      item->gameObject()->SetActive(false);
      // A slot past the last entry is hidden, yet it still gets a valid index, so an override of
      // UpdateItem is not asked for data beyond the end.
      item->UpdateItem(totalCount_ - 1);
    } else {
      item->gameObject()->SetActive(true);
      item->UpdateItem(shown);
    }
  }
}

void LoopScrollViewGroup::OnBeginDrag(engine::PointerEventData& e) {
  if (vertical || itemList_.empty() || status_ != LoopScrollViewStatus::ReadyToScroll) return;
  delta_ = e.delta * distanceScaler_;
  pending_ = {0, 0};
  scrollLastPosition_ = ContentX();
  status_ = LoopScrollViewStatus::Scrolling;
  if (beginScrollEvent) beginScrollEvent(delta_);
}

void LoopScrollViewGroup::OnDrag(engine::PointerEventData& e) {
  if (status_ != LoopScrollViewStatus::Scrolling) return;
  delta_ = e.delta * distanceScaler_;
  // Moves add up until the frame's update applies them once.
  pending_ += delta_;
}

void LoopScrollViewGroup::OnEndDrag(engine::PointerEventData&) {
  if (status_ != LoopScrollViewStatus::Scrolling) return;
  SetContentX(ContentX() + pending_.x);  // a move not applied yet
  pending_ = {0, 0};
  status_ = LoopScrollViewStatus::Slide;
  float refW = referenceResolution_.x;
  // Decided by the net move since the drag began, not by the last one; content that moved left, or
  // not at all, goes on to the next page. From -540 the two targets are -1620 and 540.
  scrollPositive_ = !(ContentX() > scrollLastPosition_);
  scrollTargetPosition_ = scrollLastPosition_ + (scrollPositive_ ? -refW : refW);
  if (endScrollEvent) endScrollEvent(delta_);
}

void LoopScrollViewGroup::Update() {
  if (status_ == LoopScrollViewStatus::Scrolling) {
    // Only this frame's moves: a finger at rest leaves the page where it is.
    SetContentX(ContentX() + pending_.x);
    pending_ = {0, 0};
  } else if (status_ == LoopScrollViewStatus::Slide) {
    // Set before the tween starts, so the next frame does not start a second one.
    status_ = LoopScrollViewStatus::Stop;
    float from = ContentX(), to = scrollTargetPosition_;
    float seconds = slideSpeed > 0 ? std::abs(to - from) / slideSpeed : 0;
    // The callbacks hold a handle instead of a bare this, so they do nothing once the component is
    // gone.
    engine::Handle<LoopScrollViewGroup> self(this);
    if (seconds <= 0) {
      SetContentX(to);
      FinishSlide();
      return;
    }
    slide_ = engine::Tween::Value(from, to, seconds, [self](float x) {
               if (self) self->SetContentX(x);
             })
                 .SetTarget(this)
                 .OnComplete([self] {
                   if (self) self->FinishSlide();
                 });
  }
}

void LoopScrollViewGroup::FinishSlide() {
  currentGroupIndex_ = Wrap(currentGroupIndex_ + (scrollPositive_ ? 1 : -1), groupCount_);
  UpdateAllItem();
  if (currentGroupIndexEvent) currentGroupIndexEvent(currentGroupIndex_);
  // Comes last, so drags are still refused while the event's handler runs.
  status_ = LoopScrollViewStatus::ReadyToScroll;
}

void LoopScrollViewGroup::OnDisable() {
  // A slide cut short lands on its page, so the list is never left half-way.
  pending_ = {0, 0};
  if (status_ == LoopScrollViewStatus::Stop && slide_.IsActive()) {
    slide_.Complete();
  } else if (status_ == LoopScrollViewStatus::Slide) {
    // The finger was lifted but no Update has started the tween yet, so the landing is done
    // directly.
    SetContentX(scrollTargetPosition_);
    FinishSlide();
  } else if (status_ == LoopScrollViewStatus::Scrolling) {
    status_ = LoopScrollViewStatus::ReadyToScroll;
  }
}
