#pragma once
// Added at run time to a view's mask: a tap on it pops whatever view is on top.
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

class TouchToCloseMask : public engine::Component, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData&) override;
};
