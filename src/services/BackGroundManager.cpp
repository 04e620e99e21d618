/*
 * Editor JSON becomes groups of tiles in Awake, Start gives each group its wrap limits from the
 * camera's view, and Update moves the tiles every frame. The limits are worked out once, in Start,
 * so a later change of the camera's size or aspect does not reach them. Tiles are found by name
 * under this object and held by reference, so a tile that has gone is skipped.
 */
#include "services/BackGroundManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "services/Utility.h"

PAIRFALL_COMPONENT_NAMED(VERodo::BackGroundManager, "BackGroundManager")

namespace VERodo {

void MovingObject::Init(glm::vec2 screen) {
  count = int(transformList.size());
  screenHeigh = screen.y;
  screenWith = screen.x;
  float extent = 0;
  switch (moveDirection) {
    case Direction::Up: move = {0, 1, 0}; extent = screenHeigh; break;
    case Direction::Down: move = {0, -1, 0}; extent = screenHeigh; break;
    case Direction::Left: move = {-1, 0, 0}; extent = screenWith; break;
    case Direction::Right: move = {1, 0, 0}; extent = screenWith; break;
    default: move = {0, 0, 0}; break;
  }
  // With a view 10 high and boundExtra 5, a group moving up gets the limits 10 and -10: a tile
  // that passes 10 comes back at -10.
  maxShift = extent / 2 + boundExtra;
  minShift = -extent / 2 - boundExtra;
}

void MovingObject::Update(float dt) {
  if (moveDirection == Direction::None) return;
  for (auto& ref : transformList) {
    engine::GameObject* g = ref.Get();
    if (!g) continue;
    engine::Transform& t = g->transform();
    // move has length 1, so moveVelocityFractor is the speed in local units per second: 2 over
    // 0.02 s shifts a tile by 0.04.
    t.localPosition += move * dt * moveVelocityFractor;
    glm::vec3 p = t.localPosition;
    // Each tile wraps at the edge it moves towards and comes back at the other one.
    switch (moveDirection) {
      case Direction::Up: if (p.y > maxShift) t.localPosition = {p.x, minShift, 0}; break;
      case Direction::Down: if (p.y < minShift) t.localPosition = {p.x, maxShift, 0}; break;
      case Direction::Left: if (p.x < minShift) t.localPosition = {maxShift, p.y, 0}; break;
      case Direction::Right: if (p.x > maxShift) t.localPosition = {minShift, p.y, 0}; break;
      default: break;
    }
  }
}

void BackGroundManager::Awake() {
  instance_ = this;
  movingObjectList.clear();
  if (!movingObjects.is_array()) return;
  for (const auto& m : movingObjects) {
    if (!m.is_object()) continue;
    engine::JsonReader r(m, "BACKGROUND: " + gameObject()->Path());
    MovingObject mo;
    mo.moveDirection = Direction(r.Get("moveDirection", 0, 0, int(Direction::Right)));
    mo.boundExtra = r.Get("boundExtra", 5.0f);
    mo.moveVelocityFractor = r.Get("moveVelocityFractor", 1.0f);
    if (auto it = m.find("tiles"); it != m.end() && it->is_array())
      for (const auto& p : *it)
        if (p.is_string()) {
          engine::ObjectRef r;
          if (engine::GameObject* g = gameObject()->FindChild(p.get<std::string>())) r.Bind(g);
          else engine::log::Error("BACKGROUND: no tile {}", p.get<std::string>());
          // A missing tile is logged but still adds its unbound reference, which Update skips and
          // count includes.
          mo.transformList.push_back(r);
        }
    movingObjectList.push_back(std::move(mo));
  }
}

void BackGroundManager::OnDestroy() {
  // If another instance has registered since, its handle stays.
  if (instance_.Get() == this) instance_.Reset();
}

void BackGroundManager::Start() {
  auto cam = Utility::MainCamera();
  // orthographicSize is half the view's height. Without a camera the view is taken as 10 high and
  // 5.625 wide.
  float h = cam ? 2 * cam->orthographicSize : 10.0f;
  float w = h * (cam ? cam->aspect : 9.0f / 16.0f);
  for (MovingObject& m : movingObjectList) m.Init({w, h});
}

void BackGroundManager::Update() {
  for (MovingObject& m : movingObjectList) m.Update(engine::Time::deltaTime());
}

}  // namespace VERodo
