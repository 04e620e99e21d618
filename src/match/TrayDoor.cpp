/*
 * Starts the tray door's clip; a null door or one without a skeletal animation gets a log warning
 * instead.
 */
#include "match/TrayDoor.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

void PlayTrayDoor(engine::GameObject* door) {
  auto* anim = door ? door->GetComponent<engine::SkeletonAnimation>() : nullptr;
  if (!anim) {
    engine::log::Warn("MATCH: the tray door has no animation");
    return;
  }
  anim->SetAnimation(2, "work", false);
}
