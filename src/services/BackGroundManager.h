#pragma once
// Scrolling backgrounds: groups of tiles that move in one direction and wrap around at the
// edge they move towards.
#include <vector>

#include "engine/scene/Component.h"

namespace VERodo {

enum class Direction { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

struct MovingObject {
  std::vector<engine::ObjectRef> transformList;
  Direction moveDirection = Direction::None;
  float boundExtra = 5;
  float moveVelocityFractor = 1;
  float maxShift = 0, minShift = 0;
  glm::vec3 move{0.0f};
  int count = 0;
  float screenWith = 0, screenHeigh = 0;

  // screen: the camera's view in world units (width, height).
  void Init(glm::vec2 screen);
  void Update(float dt);
};

class BackGroundManager : public engine::Component {
 public:
  static BackGroundManager* Instance() { return instance_.Get(); }
  std::vector<MovingObject> movingObjectList;
  float screenLimit = 0;
  // Editor data: [{"tiles": ["Tile1", ...], "moveDirection": 3, "boundExtra": 5, "moveVelocityFractor": 1}]
  nlohmann::json movingObjects = nlohmann::json::array();

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("movingObjects", movingObjects);
    v.Field("screenLimit", screenLimit);
  }
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

 private:
  static inline engine::Handle<BackGroundManager> instance_;
};

}  // namespace VERodo
