#pragma once
// One item on the field. Two items match exactly when their id values are equal.
#include <glm/glm.hpp>

#include "frame/PoolObject.h"

enum class ItemState : int32_t { IDLE = 0, UPING = 1, UPIDLE = 2, MERGEREADY = 3 };

class Item : public VERodo::PoolObject {
 public:
  int id = 0;     // pair identity inside the level: position of the type in the level's list
  int index = 0;  // the type's id in the item-type table
  ItemState itemState = ItemState::IDLE;
  glm::vec3 localSacle{1.0f};    // resting scale
  glm::vec3 uplcoalSacle{1.0f};  // lifted scale
  float downSpeed = 6.0f;        // rate of the scale restore after a release

  void VisitFields(engine::FieldVisitor& v) override;
  void Init() override;
  // An item landing on this one while it lies in the tray has landed on the tray.
  void OnCollisionEnter(const engine::Collision& c) override;

  void BeginDrag();
  void EndDrag(glm::vec3 slide);
  void Flick();
  void StopScaleRestore();

 private:
  engine::Routine ScaleRestore();
  engine::RoutineHandle restore_;
};
