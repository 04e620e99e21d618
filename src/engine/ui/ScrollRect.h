#pragma once
// A scroll view: the content rect moves inside the viewport by dragging, keeps its velocity
// after release (inertia), springs back past the edges (elastic) and reports its normalized
// position (0 = left/bottom, 1 = right/top) to its listeners.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  ComponentRef<RectTransform> content;
  ComponentRef<RectTransform> viewport;  // none: this node's rect
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;

  UiEvent<glm::vec2> onValueChanged;
  glm::vec2 velocity{0};

  void VisitFields(FieldVisitor& v) override {
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Enum("movementType", movementType);
    v.Field("elasticity", elasticity);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
  }
  void LateUpdate() override;
  void OnDisable() override;

  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  void StopMovement() { velocity = {0, 0}; }
  bool dragging() const { return dragging_; }

  // Content bounds and view bounds in the viewport's local space.
  Rect ViewBounds() const;
  Rect ContentBounds() const;

  void OnInitializePotentialDrag(PointerEventData&) override;
  void OnBeginDrag(PointerEventData&) override;
  void OnDrag(PointerEventData&) override;
  void OnEndDrag(PointerEventData&) override;

 private:
  RectTransform* View() const;
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetContentPosition(glm::vec2 p);
  void SetNormalized(int axis, float v);
  bool dragging_ = false;
  glm::vec2 pointerStart_{0}, contentStart_{0}, prevPosition_{0};
  bool havePrev_ = false;
};

}  // namespace engine
