/*
 * Holds the camera state other code reads: the visible size in world units, the horizontal bounds
 * and the current mode. The measured values are zero until Awake has run, and they depend on the
 * main camera's size and aspect at that moment. SetCameraMode is the entry for mode changes, and
 * its Zoom and the two shake calls end by themselves through coroutines.
 */
#pragma once
// The framework's camera component: fixes the orthographic size the field walls are fitted
// to and exposes the visible area in world units. Modes are recorded only; nothing in this
// game switches them.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace VERodo {

enum class CameraMode : int32_t { None = 0, FollowTarget = 1, Shake = 2, Zoom = 3, TwoPlayerDuel = 4, ShootKnife = 5 };

struct CameraMoveToPlayerConfig {
  float speedLerp = 0.2f, orthogMin = 3.9f, orthogMax = 4.9f, yMin = 0, yMax = 0, xMin = -130, xMax = 130;
};
struct ZoomConfig {
  float zoomSpeed = 0.2f, zoomTime = 1, timeScale = 0.5f, orthogMin = 3.9f, orthogMax = 4.9f;
};
struct CameraShakeConfig {
  float shakeTime = 0, shakeAmount = 0, decreaseFactor = 0;
};

class CameraMove : public engine::Component {
 public:
  // Null before Awake and after the camera is destroyed.
  static CameraMove* Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }
  // Equals orthogMin of the follow settings, so following starts from the same size.
  static constexpr float kOrthographicSize = 3.9f;

  CameraMode cameraMode = CameraMode::None;
  // x is the left bound and y the right bound, both world x positions.
  glm::vec2 screenLimitation{0};
  engine::Handle<engine::GameObject> targetTransform, opponentTransform;
  float cameraPositionZ = 0, orthSize = kOrthographicSize, orthFractor = 0;
  glm::vec3 shakeStartPosition{0};
  float shakeTime = 0, shakeShift = 0;
  // Full extents, not halves: the height is twice the orthographic size.
  float screenWidthInWorld = 0, screenHeightInWorld = 0, goldDividingLine = 1.5f, cameraDistance = 0;
  CameraMoveToPlayerConfig moveToPlayerConfig;
  // The first is the working copy a shake runs with; the other two are presets filled from the
  // template.
  CameraShakeConfig cameraShakeConfig, smallCameraShakeConfig, bigCameraShakeConfig;
  ZoomConfig zoomConfig;

  CameraMode GetCameraMode() const { return cameraMode; }
  glm::vec2 ScreenLimitation() const { return screenLimitation; }
  float ScreenWidthInWorld() const { return screenWidthInWorld; }
  float ScreenHeightInWorld() const { return screenHeightInWorld; }
  float GoldDividingLine() const { return goldDividingLine; }
  float CameraDistance() const { return cameraDistance; }

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The target is stored for Zoom and FollowTarget; other modes leave the previous one in place.
  void SetCameraMode(CameraMode mode, engine::GameObject* target = nullptr);
  void SetOrthSize(float size);
  void SetCameraSmallShake();
  void setCameraBigShake();

 private:
  void MeasureScreen();
  engine::Routine ZoomRoutine();
  engine::Routine ShakeRoutine();
  static inline engine::Handle<CameraMove> instance_;
};

}  // namespace VERodo
