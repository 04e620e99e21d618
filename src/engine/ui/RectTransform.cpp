/*
 * Computes a node's rect from its parent's size, its anchors and its pivot, and writes the
 * matching local position to the Transform. Sizes are derived on demand by walking up the parents
 * to the screen, so only the position is stored and needs Apply after a change. The corner and
 * hit-test methods combine that rect with the Transform's matrices.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace engine {

RectTransform* RectTransform::ParentRect() const {
  GameObject* p = gameObject() ? gameObject()->GetParent() : nullptr;
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::ParentSize() const {
  if (RectTransform* p = ParentRect()) return p->size();
  return {float(Screen::width()), float(Screen::height())};
}

// The anchors give a share of the parent and sizeDelta adds to it. Anchors 0 to 1 in a parent 800
// wide with sizeDelta -20 give 780, and pivot 0.5 puts x at -390.
Rect RectTransform::rect() const {
  glm::vec2 ps = ParentSize();
  glm::vec2 s = (anchorMax - anchorMin) * ps + sizeDelta;
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// The point anchoredPosition is measured from: the pivot's fraction of the way between the
// anchors, in the parent's local space.
glm::vec3 RectTransform::AnchorReference(glm::vec2 ps, glm::vec2 pp) const {
  // Parent rect in parent local space starts at -parentPivot * parentSize.
  glm::vec2 pmin = -pp * ps;
  glm::vec2 amin = pmin + anchorMin * ps;
  glm::vec2 amax = pmin + anchorMax * ps;
  glm::vec2 ref = amin + (amax - amin) * pivot;
  return {ref, 0.0f};
}

void RectTransform::Apply() {
  if (!gameObject()) return;
  RectTransform* p = ParentRect();
  glm::vec2 ps = p ? p->size() : glm::vec2(float(Screen::width()), float(Screen::height()));
  glm::vec2 pp = p ? p->pivot : glm::vec2(0.0f);  // screen rect has its origin at a corner
  glm::vec3 ref = AnchorReference(ps, pp);
  Transform& t = transform();
  // The exact comparison works because lastWritten_ holds the very value stored below. Before the
  // first write there is nothing to compare with, so anchoredPosition wins.
  if (written_ && (t.localPosition.x != lastWritten_.x || t.localPosition.y != lastWritten_.y)) {
    // Someone moved the Transform since our last write: keep their position.
    anchoredPosition = glm::vec2(t.localPosition) - glm::vec2(ref);
  }
  t.localPosition.x = ref.x + anchoredPosition.x;
  t.localPosition.y = ref.y + anchoredPosition.y;
  lastWritten_ = t.localPosition;
  written_ = true;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float sz) {
  glm::vec2 ps = ParentSize();
  // Solves rect() for sizeDelta: 300 wide with anchors 0 to 1 in a parent of 800 needs -500.
  sizeDelta[axis] = sz - (anchorMax[axis] - anchorMin[axis]) * ps[axis];
  Apply();
}

void RectTransform::Stretch(glm::vec2 omin, glm::vec2 omax) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = offsetMin + sizeDelta
  sizeDelta = omax - omin;
  // Inverse of offsetMin(). Offsets 10 and -30 give sizeDelta -40 and, at pivot 0.5, position -10.
  anchoredPosition = omin + sizeDelta * pivot;
  Apply();
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  glm::mat4 m = transform().LocalToWorldMatrix();
  auto w = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
  return {w(r.x, r.y), w(r.x, r.y + r.height), w(r.x + r.width, r.y + r.height), w(r.x + r.width, r.y)};
}

Rect RectTransform::ScreenRect() const {
  auto c = GetWorldCorners();
  glm::vec2 lo(c[0]), hi(c[0]);
  for (auto& p : c) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
  glm::mat4 inv = transform().WorldToLocalMatrix();
  // The screen ray runs along z; intersect it with the local z = 0 plane.
  glm::vec4 o = inv * glm::vec4(screen, 0, 1);
  glm::vec4 d = inv * glm::vec4(0, 0, 1, 0);
  // The ray runs parallel to the plane, so there is an answer only if it already lies in it;
  // dividing by d.z would blow up.
  if (std::fabs(d.z) < 1e-6f) {
    if (std::fabs(o.z) > 1e-4f) return false;
    local = glm::vec2(o);
    return true;
  }
  // Solves o.z + t * d.z = 0 for the point where the ray crosses the plane.
  float t = -o.z / d.z;
  local = glm::vec2(o) + glm::vec2(d) * t;
  return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  glm::vec2 l;
  return ScreenPointToLocal(screen, l) && rect().Contains(l);
}

}  // namespace engine
