#pragma once
// Root of a UI tree drawn over the 3D scene. Its scaler maps the reference resolution onto the
// screen: scale = 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight), so 0 keeps the
// reference width, 1 the reference height. The canvas rect is the screen in canvas units.
// A canvas below another canvas is an ordinary node of its tree.
#include <glm/glm.hpp>

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;
  int sortingOrder = 0;  // higher draws later (on top)

  void VisitFields(FieldVisitor& v) override {
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("sortingOrder", sortingOrder);
  }
  void Awake() override;

  float scaleFactor() const;
  // Canvas units of the screen.
  glm::vec2 size() const;
  bool IsRoot() const;
  // Places the canvas over the screen (done every layout pass).
  void Fit();

  // Live root canvases of every loaded scene and the surviving root, in draw order.
  static std::vector<Canvas*> RootCanvases();
};

// Layout pass over every root canvas: fits the canvases and writes local positions top-down.
void UpdateUiLayout();

}  // namespace engine
