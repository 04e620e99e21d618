#pragma once
// A booster's count and selection, on the HUD and on the level-start dialog.
#include "engine/scene/Component.h"
#include "match/GameSceneManager.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class Booster : public engine::Component {
 public:
  engine::ComponentRef<engine::Text> countTxt;
  engine::ObjectRef stateGroup;
  engine::ComponentRef<engine::Image> selectState;
  BoosterType type = BoosterType::Consume;
  int id = 1;
  int count = 0;

  void VisitFields(engine::FieldVisitor& v) override;
  void Init(int c) { RefreshCount(c); }
  void RefreshCount(int c);
  void RefreshState();
};
