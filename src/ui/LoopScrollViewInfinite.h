#pragma once
// A drag-driven list with its own inertia. Items are a ring of pooled rows: a row that leaves
// one side comes back beyond the row at the other side with the next id, modulo the list
// length, so the list wraps around. Vertically, without isLoop, it ends at ids 0 and
// totalCount - 1 instead: rows stop recycling and the content stops at the list's ends.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/LoopScrollView.h"

class LoopScrollViewInfinite : public engine::Component,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler {
 public:
  std::function<void(glm::vec2)> beginScrollEvent, endScrollEvent;
  std::function<void(int)> indexUpdateEvent;  // the ring position of a recycled item
  bool vertical = true;
  engine::ComponentRef<engine::RectTransform> content;
  float inertia = 0.3f;  // seconds over which a released drag slows down
  float preloadThreshold = 0;
  glm::vec2 spaceing{0}, hBlank{0}, vBlank{0}, itemSize{0};
  std::string itemTemplate;
  int itemCountPerUnit = 1;
  bool isLoop = false;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("vertical", vertical);
    v.Field("content", content);
    v.Field("inertia", inertia);
    v.Field("preloadThreshold", preloadThreshold);
    v.Field("spaceing", spaceing);
    v.Field("hBlank", hBlank);
    v.Field("vBlank", vBlank);
    v.Field("itemSize", itemSize);
    v.Field("itemTemplate", itemTemplate);
    v.Field("itemCountPerUnit", itemCountPerUnit);
    v.Field("isLoop", isLoop);
  }

  // False (logged) without content or with a zero size or count per unit; an empty list
  // builds nothing. offset: the content's starting position along the list's axis.
  bool Init(int totalCount, float offset = 0);
  void RefreshAll();
  float GetScrollPosition() const;
  engine::ScrollRect* ScrollRect() const { return scrollRect_.Get(); }
  const std::vector<engine::Handle<LoopScrollViewItem>>& ItemList() const { return itemList_; }
  LoopScrollViewStatus status() const { return status_; }
  bool isCanMoveDown() const { return isCanMoveDown_; }
  bool isCanMoveUp() const { return isCanMoveUp_; }
  glm::vec2 delta() const { return delta_; }
  // Moves the content along the list's axis as a drag would (recycling, ends).
  void MoveBy(float d);

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void Update() override;

 private:
  int Unit() const { return vertical ? std::max(1, itemCountPerUnit) : 1; }
  glm::vec2 PositionOf(int logical) const;
  void Show(size_t ring, int logical);
  void Recycle(float d);
  glm::vec2 LocalDelta(glm::vec2 screenDelta) const;
  glm::vec2 ViewSize() const;

  engine::Handle<engine::ScrollRect> scrollRect_;
  std::vector<engine::Handle<LoopScrollViewItem>> itemList_;
  std::vector<int> logical_;  // unwrapped list position of each ring item
  int totalCount_ = 0;
  glm::vec2 cellSize_{0};
  float lastPosition_ = 0, startPosition_ = 0;
  LoopScrollViewStatus status_ = LoopScrollViewStatus::Stop;
  glm::vec2 delta_{0}, pending_{0};
  bool isCanMoveDown_ = true, isCanMoveUp_ = true;
};
