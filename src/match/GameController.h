#pragma once
// The field: the level's items, the spawn and re-scatter, picking and moving the held item,
// and the two automatic merges (tip and magnet).
#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/scene/Component.h"
#include "match/BornConfig.h"
#include "match/Item.h"

class GameWindow;

class GameController : public engine::Component {
 public:
  static inline float ITEM_TO_SCREEN = 2.0f;
  static GameController* Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }

  engine::ComponentRef<GameWindow> gameWindow;
  uint32_t itemLayerMask = 0;
  glm::vec3 screenNormal{0, -1, 0};
  std::vector<MeshInfo> meshList;
  BornConfig bornConfig;
  std::vector<engine::ObjectRef> magentPos;  // the magnet's two slots
  engine::ObjectRef magent;
  engine::ObjectRef bornCollider;
  bool isPioneerBoosterOver = true;
  bool isBornOver = false;
  int itemCount = 0;
  std::vector<engine::Handle<Item>> itemList;

  engine::Handle<Item> currentItem;
  int currFingerId = -1;
  glm::vec3 touchPosition{0};
  glm::vec3 lastPosition{0};
  glm::vec3 lastMouse{0};
  float upSpeed = 1;
  float rotationSpeed = 1;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnDestroy() override;
  void Update() override;

  void Init(GameWindow* window);
  void OnGamePrepare(int target);
  void OnGameStart();
  void OnGameWin();
  void OnGameOver();
  void ResetPos();
  void RemoveItem(Item* item);
  void CheckItemList();
  int ItemCountOnField() const;

  void TouchDown(glm::vec3 position, int fingerId);
  void TouchMove(glm::vec3 position, int fingerId);
  void TouchUp(glm::vec3 position, int fingerId);
  void ItemSport();
  // The held item's target point: two units in front of the camera under the finger.
  glm::vec3 HoldPoint(glm::vec3 screen) const;

  // Tip booster: false when nothing could be merged (the booster is then not charged).
  bool AutoMerge();
  // Magnet booster: collects up to ten pairs, one every 0.2 s; returns how many it takes.
  int Magnet();
  void Call(int pairId);
  void WeedOut();
  // wantNum distinct values in [0, dataCount), in the order first drawn; at most dataCount.
  std::vector<int> RandomNum(int wantNum, int dataCount);
  // A hold on an item that a merge takes is dropped first.
  void DropHoldOf(Item* item);
  bool IsInList(const Item* item) const;
  // The field's items as they are now (live ones).
  std::vector<Item*> LiveItems() const;

 private:
  engine::Routine Spawn(int target);
  engine::Routine Scatter();
  engine::Routine MagnetRoutine(std::vector<int> pairIds);
  void BuildTypeList(int target);
  static void ShuffleList(std::vector<MeshInfo>& list);
  static inline engine::Handle<GameController> instance_;
};
