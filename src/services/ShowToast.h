#pragma once
// The in-game toast: a label on its own top canvas under the framework root, so it shows over
// every scene. A new toast stops the one still showing.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace VERodo {

class ShowToast : public engine::Component {
 public:
  static ShowToast* Instance() { return instance_.Get(); }
  // Creates the overlay when needed and shows the text for `duration` seconds.
  static void Show(const std::string& text, int duration);

  engine::ComponentRef<engine::Text> txt;
  engine::ComponentRef<engine::Image> background;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("txt", txt);
    v.Field("background", background);
  }
  void Awake() override;
  void OnDestroy() override;
  void OnDisable() override;

  void showToast(const std::string& text, int duration);
  bool showing() const { return running_.IsRunning(); }

 private:
  static engine::Routine Run(engine::Handle<ShowToast> self, std::string text, int duration);
  void SetAlpha(float a);
  void Finish();
  static inline engine::Handle<ShowToast> instance_;
  engine::RoutineHandle running_;
  glm::vec4 savedColor_{0, 0, 0, 1};
  bool haveSaved_ = false;
};

}  // namespace VERodo
