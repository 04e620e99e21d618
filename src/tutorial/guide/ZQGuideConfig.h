#pragma once
// The guide's overlay: a veil with a hole (the cut-out mask) over the step's target, the step's
// hint and a pointer on the button that ends the step.
#include <vector>

#include "engine/scene/Component.h"
#include "tutorial/guide/ZQGuideObject.h"

class CutoutMask;

namespace VERodo {

class ZQGuideConfig : public engine::Component {
 public:
  std::vector<ZQGuideObject> guideObjectList;
  engine::ComponentRef<CutoutMask> mask;
  int currentGuideIndex = -1;

  void VisitFields(engine::FieldVisitor& v) override;
  // Takes the first cut-out mask below the overlay, inactive ones included.
  void Init();
  // The step routine (run on the framework root, so it outlives whoever asked for it).
  static engine::Routine StartGuide(engine::Handle<ZQGuideConfig> self, int index);
  // The step's button was pressed.
  void MoveToNextGuide();
  ZQGuideObject* guideObject() {
    return currentGuideIndex >= 0 && currentGuideIndex < int(guideObjectList.size())
               ? &guideObjectList[size_t(currentGuideIndex)]
               : nullptr;
  }
  // The live button of the current step, or nullptr.
  engine::Button* CurrentButton() const;

 private:
  void RunStep(int index);
  void PassOver(int index, const char* why);
  engine::Handle<engine::Button> listened_;
  int listenerId_ = -1;
};

// The first object with the tag in the loaded scenes and the surviving root (active ones only
// unless includeInactive), depth first.
engine::GameObject* FindWithTag(const std::string& tag, bool includeInactive = false);

}  // namespace VERodo
