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
#include "match/ItemPicker.h"

class MatchHud;

// Picking (the held item, the finger, the layer mask, the camera's view direction) comes from
// ItemPicker, set up here for the match's field and tray.
class GameController : public engine::Component, public ItemPicker {
 public:
  static GameController* Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }

  engine::ComponentRef<MatchHud> gameWindow;
  std::vector<MeshInfo> meshList;
  BornConfig bornConfig;
  std::vector<engine::ObjectRef> magentPos;  // the magnet's two slots
  engine::ObjectRef magent;
  engine::ObjectRef bornCollider;
  bool isPioneerBoosterOver = true;
  bool isBornOver = false;
  int itemCount = 0;
  std::vector<engine::Handle<Item>> itemList;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnDestroy() override;
  void Update() override;

  void Init(MatchHud* hud);
  void OnGamePrepare(int target);
  void OnGameStart();
  void OnGameWin();
  void OnGameOver();
  void ResetPos();
  void RemoveItem(Item* item);
  void CheckItemList();
  int ItemCountOnField() const;

  // Tip booster: false when nothing could be merged (the booster is then not charged).
  bool AutoMerge();
  // Magnet booster: collects up to ten pairs, one every 0.2 s; returns how many it takes.
  int Magnet();
  void Call(int pairId);
  void WeedOut();
  // wantNum distinct values in [0, dataCount), in the order first drawn; at most dataCount.
  std::vector<int> RandomNum(int wantNum, int dataCount);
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
