#pragma once
// A vertical or horizontal list (or grid of itemCountPerUnit per row/column) on a scroll view
// that builds only the rows in sight plus a margin and recycles them as the content moves.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "frame/PoolObject.h"

class LoopScrollViewItem : public VERodo::PoolObject {
 public:
  int id = 0;
  int Id() const { return id; }
  virtual void UpdateItem(int index) { id = index; }
};

enum class LoopScrollViewStatus { ReadyToScroll = 0, Scrolling = 1, Slide = 2, Stop = 3 };

// Shared by the three looping lists.
namespace loop_list {
// A pooled item of the template under parent (scale 1); nullptr (logged) when the template
// has no LoopScrollViewItem.
LoopScrollViewItem* TakeItem(const std::string& itemTemplate, engine::GameObject* parent);
// Returns every item to its pool and empties the list.
void ReturnItems(std::vector<engine::Handle<LoopScrollViewItem>>& items);
// Puts the item at pos in the content's local space (relative to the content's pivot).
void PlaceAt(LoopScrollViewItem* item, engine::RectTransform* content, glm::vec2 pos);
}  // namespace loop_list

class LoopScrollView : public engine::Component {
 public:
  float preloadThreshold = 0;
  glm::vec2 spaceing{0}, hBlank{0}, vBlank{0}, itemSize{0};
  int itemCountPerUnit = 2;
  std::string itemTemplate;  // resource path of the row template
  std::function<void(int)> indexUpdateEvent;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("preloadThreshold", preloadThreshold);
    v.Field("spaceing", spaceing);
    v.Field("hBlank", hBlank);
    v.Field("vBlank", vBlank);
    v.Field("itemSize", itemSize);
    v.Field("itemCountPerUnit", itemCountPerUnit);
    v.Field("itemTemplate", itemTemplate);
  }
  // False (logged) for zero sizes or capacities; an empty list builds nothing.
  bool Init(int totalCount);
  void RefreshAll();
  float GetScrollPosition() const;
  void SetScrollPosition(float position);
  void SetScrollEnable(bool enable);
  engine::ScrollRect* ScrollRect() const { return scrollRect_.Get(); }
  const std::vector<engine::Handle<LoopScrollViewItem>>& ItemList() const { return itemList_; }
  int totalCount() const { return totalCount_; }

 private:
  bool Vertical() const;
  glm::vec2 PositionOf(int k) const;
  void OnScroll();
  void Place(LoopScrollViewItem* item, int k);
  engine::Handle<engine::ScrollRect> scrollRect_;
  engine::Handle<engine::RectTransform> content_;
  std::vector<engine::Handle<LoopScrollViewItem>> itemList_;
  int totalCount_ = 0;
  glm::vec2 cellSize_{0};
  float startPositionX_ = 0, startPositionY_ = 0, lastPosition_ = 0;
  int listener_ = 0;
};
