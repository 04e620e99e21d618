#pragma once
// A horizontal carousel that pages by whole screens of groupCapacity items. It keeps
// groundCount pages of pooled items (the current page in the middle, its neighbours either
// side), follows the finger while dragged and slides one page on release; the page index
// wraps at both ends.
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/LoopScrollView.h"

class LoopScrollViewGroup : public engine::Component,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
 public:
  std::function<void(glm::vec2)> beginScrollEvent, endScrollEvent;
  std::function<void(int)> currentGroupIndexEvent;
  int groupCapacity = 4;  // items per page
  int groundCount = 3;    // pages kept alive
  bool vertical = false;
  float slideSpeed = 2500;  // canvas units per second
  engine::ComponentRef<engine::RectTransform> content;
  float hBlank = 0, vBlank = 0;
  std::string itemTemplate;
  float itemScale = 1;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("groupCapacity", groupCapacity);
    v.Field("groundCount", groundCount);
    v.Field("vertical", vertical);
    v.Field("slideSpeed", slideSpeed);
    v.Field("content", content);
    v.Field("hBlank", hBlank);
    v.Field("vBlank", vBlank);
    v.Field("itemTemplate", itemTemplate);
    v.Field("itemScale", itemScale);
  }

  // False (logged) without content or with a zero capacity or page count; an empty list
  // builds nothing.
  bool Init(int totalCount, int index = 0);
  void ClearAllItem();
  int GroupCount() const { return groupCount_; }
  int CurrentGroupIndex() const { return currentGroupIndex_; }
  const std::vector<engine::Handle<LoopScrollViewItem>>& ItemList() const { return itemList_; }
  LoopScrollViewStatus status() const { return status_; }
  int totalCount() const { return totalCount_; }
  glm::vec2 cellSize() const { return cellSize_; }

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void Update() override;
  void OnDisable() override;

 private:
  void UpdateAllItem();
  float ContentX() const;
  void SetContentX(float x);
  void FinishSlide();

  std::vector<engine::Handle<LoopScrollViewItem>> itemList_;
  int totalCount_ = 0, maxCount_ = 0, groupCount_ = 0, currentGroupIndex_ = 0;
  glm::vec2 cellSize_{0};
  float scrollLastPosition_ = 0, scrollTargetPosition_ = 0;
  LoopScrollViewStatus status_ = LoopScrollViewStatus::ReadyToScroll;
  glm::vec2 delta_{0}, pending_{0};  // last drag move; moves not applied yet
  glm::vec2 referenceResolution_{1080, 1920};
  bool scrollPositive_ = false;
  float distanceScaler_ = 1;
  engine::Tween slide_;
};
