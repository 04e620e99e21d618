/*
 * Ties a component to its object and its routines: SetEnabled wakes or disables it only while the
 * object is active in the hierarchy, and otherwise just stores the flag.
 */
#include "engine/scene/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (on) {
    World::Wake(this);
  } else if (enabledCalled_) {
    // Cleared before the hook, so deactivating the object inside OnDisable does not call it again.
    // Routines stop first and cannot outlast the hook.
    enabledCalled_ = false;
    RoutineScheduler::StopAllOf(this);
    OnDisable();
  }
}

const std::string& Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineScheduler::Start(this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle& handle) {
  handle.Stop();
  handle = RoutineHandle();
}

void Component::StopAllRoutines() { RoutineScheduler::StopAllOf(this); }

}  // namespace engine
