#pragma once
// 2D layout of a UI node inside its parent rect: anchors, pivot, size and position. The node's
// Transform keeps rotation and scale; this component owns the rect and writes the local
// position. UI world space is screen pixels (origin bottom-left, y up): the root Canvas places
// itself so. Code that moves the Transform directly (tweens) is picked up again: the layout
// pass turns a changed local position back into anchoredPosition.
#include <glm/glm.hpp>

#include <array>

#include "engine/scene/Component.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the minimum corner
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  void VisitFields(FieldVisitor& v) override {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
  }
  void Awake() override { Apply(); }

  // The rect in local space (the pivot at the origin).
  Rect rect() const;
  glm::vec2 size() const { return rect().size(); }
  // Size of the parent's rect (the screen in pixels when there is no UI parent).
  glm::vec2 ParentSize() const;
  RectTransform* ParentRect() const;

  // Writes the local position from the anchors (after taking over a moved Transform).
  void Apply();
  void SetAnchoredPosition(glm::vec2 p) {
    anchoredPosition = p;
    Apply();
  }
  void SetSizeDelta(glm::vec2 s) {
    sizeDelta = s;
    Apply();
  }
  // Makes the rect this size along one axis whatever the anchors (0 = x, 1 = y).
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Stretches over the parent with the given offsets from its edges.
  void Stretch(glm::vec2 offsetMin = {0, 0}, glm::vec2 offsetMax = {0, 0});
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;

  // Corners in world space (screen pixels for a node under a root canvas): bl, tl, tr, br.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  // Axis-aligned screen rectangle around the world corners.
  Rect ScreenRect() const;
  // A screen point in this rect's local space (false when the plane is edge-on).
  bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;
  bool ContainsScreenPoint(glm::vec2 screen) const;

 private:
  glm::vec3 AnchorReference(glm::vec2 parentSize, glm::vec2 parentPivot) const;
  bool written_ = false;
  glm::vec3 lastWritten_{0.0f};
};

}  // namespace engine
