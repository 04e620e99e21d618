/*
 * Fixes the main camera's size, derives the visible world area from it, and keeps the mode, target
 * and shake settings. Awake sets the size before measuring, and Start measures again. The shake
 * calls copy a preset into cameraShakeConfig and start a coroutine that returns the mode to
 * FollowTarget.
 */
#include "match/CameraMove.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "match/FieldPhysics.h"

PAIRFALL_COMPONENT_NAMED(VERodo::CameraMove, "CameraMove")

namespace VERodo {
namespace {
// Current values go in as JSON and are read back after the visit, since the visitor may replace
// them. If it leaves something other than an object, the config stays unchanged.
void VisitShake(engine::FieldVisitor& v, const char* name, CameraShakeConfig& c) {
  nlohmann::json j = {{"shakeTime", c.shakeTime}, {"shakeAmount", c.shakeAmount}, {"decreaseFactor", c.decreaseFactor}};
  v.Field(name, j);
  if (!j.is_object()) return;
  engine::JsonReader r(j, std::string("TEMPLATE: CameraMove.") + name);
  r.Read("shakeTime", c.shakeTime);
  r.Read("shakeAmount", c.shakeAmount);
  r.Read("decreaseFactor", c.decreaseFactor);
}
}  // namespace

void CameraMove::VisitFields(engine::FieldVisitor& v) {
  VisitShake(v, "smallCameraShakeConfig", smallCameraShakeConfig);
  VisitShake(v, "bigCameraShakeConfig", bigCameraShakeConfig);
}

void CameraMove::Awake() {
  instance_ = this;
  // Must come before MeasureScreen, which reads this size back from the camera.
  field::SetOrthographicSize(kOrthographicSize);
  cameraPositionZ = transform().localPosition.z;
  transform().localPosition.z = cameraPositionZ;
  orthFractor = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width()) * 0.5f;
  MeasureScreen();
  goldDividingLine = 1.5f;
  float x = transform().position().x;
  // Left and right bounds, half a unit inside the view. At size 3.9 and aspect 0.5 the width is
  // 3.9, so a camera at x = 0 gets -1.45 and 1.45.
  screenLimitation = {x - screenWidthInWorld / 2 + 0.5f, x + screenWidthInWorld / 2 - 0.5f};
}

void CameraMove::Start() { MeasureScreen(); }

void CameraMove::MeasureScreen() {
  screenHeightInWorld = 2 * field::OrthographicSize();
  screenWidthInWorld = screenHeightInWorld * field::Aspect();
}

void CameraMove::OnDestroy() {
  // The ids are compared so that destroying an older camera does not unregister a newer one.
  if (instance_.Id() == Id()) instance_.Reset();
}

void CameraMove::SetCameraMode(CameraMode mode, engine::GameObject* target) {
  cameraMode = mode;
  if (mode == CameraMode::Zoom) {
    targetTransform = target;
    StartRoutine(ZoomRoutine());
  } else if (mode == CameraMode::Shake) {
    shakeStartPosition = transform().position();
    shakeTime = cameraShakeConfig.shakeTime;
  } else if (mode == CameraMode::FollowTarget) {
    targetTransform = target;
    orthSize = moveToPlayerConfig.orthogMin;
  }
}

engine::Routine CameraMove::ZoomRoutine() {
  co_await engine::Seconds(zoomConfig.zoomTime);
  engine::Time::SetTimeScale(1);
  cameraMode = CameraMode::FollowTarget;
}

void CameraMove::SetOrthSize(float size) {
  if (cameraMode != CameraMode::FollowTarget) return;
  // The argument is a fraction of the largest size: 0.9 gives 4.41, while 0.5 gives 2.45 and is
  // raised to 3.9.
  orthSize = glm::clamp(moveToPlayerConfig.orthogMax * size, moveToPlayerConfig.orthogMin, moveToPlayerConfig.orthogMax);
}

engine::Routine CameraMove::ShakeRoutine() {
  SetCameraMode(CameraMode::Shake);
  // SetCameraMode has just copied shakeTime from cameraShakeConfig, so the preset must be in place
  // before this routine starts.
  co_await engine::Seconds(shakeTime);
  cameraMode = CameraMode::FollowTarget;
  orthSize = moveToPlayerConfig.orthogMin;
}

void CameraMove::SetCameraSmallShake() {
  cameraShakeConfig = smallCameraShakeConfig;
  StartRoutine(ShakeRoutine());
}

void CameraMove::setCameraBigShake() {
  cameraShakeConfig = bigCameraShakeConfig;
  StartRoutine(ShakeRoutine());
}

}  // namespace VERodo
