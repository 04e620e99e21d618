/*
 * Handles an item's own part in being held, released and hit. BeginDrag takes it out of the
 * physics and marks it as rising; EndDrag gives it back with a throw and starts the routine that
 * returns it to its resting scale. That routine and a new drag both write the scale, so either
 * call stops a running one first.
 */
#include "match/Item.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "match/FieldPhysics.h"
#include "match/MergeController.h"
#include "engine/physics/Collision.h"

PAIRFALL_COMPONENT(Item)

void Item::VisitFields(engine::FieldVisitor& v) {
  PoolObject::VisitFields(v);
  v.Field("id", id);
  v.Field("index", index);
  v.Enum("itemState", itemState);
  v.Field("localSacle", localSacle);
  v.Field("uplcoalSacle", uplcoalSacle);
  v.Field("downSpeed", downSpeed);
}

// Keeps the id the item has at this moment, even if id is given another value later.
void Item::Init() { index = id; }

void Item::BeginDrag() {
  field::SetKinematic(gameObject(), true);
  StopScaleRestore();
  transform().localScale = localSacle;
  itemState = ItemState::UPING;
}

void Item::EndDrag(glm::vec3 slide) {
  field::SetKinematic(gameObject(), false);
  // The throw stays level: a slide of 0.5 along x gives an impulse of 4, and height is ignored.
  field::AddImpulse(gameObject(), {slide.x * 8.0f, 0.0f, slide.z * 8.0f});
  StopScaleRestore();
  restore_ = StartRoutine(ScaleRestore());
}

void Item::Flick() {
  // Old motion is cleared first, so it does not add to the flick.
  field::SetVelocity(gameObject(), glm::vec3(0.0f));
  field::AddForce(gameObject(), glm::vec3(0.0f, 8.0f, 1.0f) * 50.0f);
}

void Item::StopScaleRestore() {
  if (restore_) StopRoutine(restore_);
  restore_ = {};
}

engine::Routine Item::ScaleRestore() {
  // Blending only creeps toward the target, so the loop stops within 0.00001 of it and the last
  // line sets the exact scale.
  while (glm::distance2(transform().localScale, localSacle) >= 1e-10f) {
    float t = std::min(engine::Time::deltaTime() * downSpeed, 1.0f);
    transform().localScale = glm::mix(transform().localScale, localSacle, t);
    co_await engine::NextFrame();
  }
  transform().localScale = localSacle;
}

void Item::OnCollisionEnter(const engine::Collision& c) {
  MergeController* mc = MergeController::Instacne();
  if (!mc || !mc->Contains(this) || !c.gameObject) return;
  Item* other = c.gameObject->GetComponent<Item>();
  // An item already in the tray is skipped, so two tray items touching do not count as an arrival.
  if (other && !mc->Contains(other)) mc->Arrive(other);
}
