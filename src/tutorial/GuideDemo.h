#pragma once
// The development screen of --guide-demo: a four-step guide over a few buttons and a world
// object. Step 1 cuts out a button, step 2 a target found by its tag, step 3 does not advance
// by itself (the screen resumes the guide after it), step 4 cuts out the world object.
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class GuideDemo : public engine::Component {
 public:
  static GuideDemo* Instance() { return instance_.IsAlive() ? instance_.Get() : nullptr; }
  static constexpr const char* kTemplate = "Prefab/GuideDemo";

  engine::ComponentRef<engine::Button> startBtn, nextBtn, doneBtn;
  engine::ComponentRef<engine::Text> status;
  engine::ObjectRef chest;
  bool done = false;  // the guide has nothing left to show on this screen

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void SetStatus(const std::string& s);
  static inline engine::Handle<GuideDemo> instance_;
};

// Builds the demo screen in an empty scene. Non-zero: it cannot be shown.
int StartGuideDemo();
