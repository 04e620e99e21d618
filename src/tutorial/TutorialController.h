#pragma once
// Touches of the first level: the match's picking with the tutorial's differences (handled from
// the first frame, any finger moves and drops the held item, any item hit is lifted, and the
// first lift hides the pointing hand for good). The items are laid out in the scene.
#include <vector>

#include "engine/scene/Component.h"
#include "match/Item.h"
#include "match/ItemPicker.h"

class TutorialController : public engine::Component, public ItemPicker {
 public:
  static TutorialController* Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }

  std::vector<engine::ObjectRef> items;       // the scene's items, as laid out ("itemList")
  std::vector<engine::Handle<Item>> itemList;  // the items still on the field

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Init();
  void OnGamePrepare();
  void RemoveItem(Item* item);
  bool IsInList(const Item* item) const;
  std::vector<Item*> LiveItems() const;
  // The laid-out item the hand starts over (the first of the list), or nullptr.
  Item* FirstItem() const;

 private:
  static inline engine::Handle<TutorialController> instance_;
};

// Put on each tutorial item: one landing on an item that lies in the tray has landed on the
// tray, as in the match.
class TutorialTrayRelay : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& c) override;
};
