#pragma once
// A clickable UI element: click listeners (all removable at once), an interactable switch
// (also off under a canvas group that is not interactable) and press feedback (the node
// shrinks slightly while held and its graphic darkens when not interactable).
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace engine {


class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  bool interactable = true;
  float pressedScale = 0.92f;
  ComponentRef<Graphic> targetGraphic;  // defaults to the graphic on this node

  UiEvent<> onClick;

  void VisitFields(FieldVisitor& v) override {
    v.Field("interactable", interactable);
    v.Field("pressedScale", pressedScale);
    v.Field("targetGraphic", targetGraphic);
  }
  void OnDisable() override;

  bool IsInteractable() const;
  bool pressed() const { return pressed_; }
  // What a tap does (tests and scripted flows call it directly).
  void Press();

  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnPointerClick(PointerEventData&) override;

 private:
  void Release();
  bool pressed_ = false;
  glm::vec3 restScale_{1.0f};
};

}  // namespace engine
