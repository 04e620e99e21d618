/*
 * Moves a content rect behind a view through its anchoredPosition. Drag events place the content
 * from the pointer, and LateUpdate does the rest: it springs back or glides while no drag is on,
 * measures velocity during one, and reports movement. CalculateOffset is the shared edge rule,
 * giving the shift that makes the content cover the view again. Bounds are measured in the view's
 * local space, and normalizedPosition and SetNormalized convert between them and scroll fractions.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Maps an overshoot to a distance that keeps growing but never reaches viewSize. With a view of
// 100, an overshoot of 50 gives 1 - 1 / 1.275, or about 21.6. The sign is kept.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
// Critically damped spring towards target (the classic smooth damp).
float SmoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // A polynomial approximation of exp(-x), which stays stable for long frames.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (vel + omega * change) * dt;
  vel = (vel - omega * temp) * e;
  float out = target + (change + temp) * e;
  // The step has passed the target, so it lands there and the speed drops to zero instead of
  // swinging back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    vel = (out - target) / dt;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject()->GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
  RectTransform* v = View();
  return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return {};
  // Content corners in the viewport's space.
  glm::mat4 m = v->transform().WorldToLocalMatrix() * c->transform().LocalToWorldMatrix();
  Rect r = c->rect();
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (glm::vec2 p : {r.min(), r.max(), glm::vec2(r.x, r.y + r.height), glm::vec2(r.x + r.width, r.y)}) {
    glm::vec2 q(m * glm::vec4(p, 0, 1));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  Rect b{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  // Content smaller than the view behaves as if it were the view's size (around its pivot).
  Rect vb = ViewBounds();
  for (int a = 0; a < 2; ++a) {
    float size = a == 0 ? b.width : b.height, vsize = a == 0 ? vb.width : vb.height;
    // Growing by pivot keeps the content's pinned edge in place. Content 100 high in a view of 300
    // with pivot.y 1 extends 200 downwards and its top stays put, so short content is not pulled
    // about by the edge rule.
    if (size < vsize) {
      float grow = vsize - size;
      if (a == 0) {
        b.x -= grow * c->pivot.x;
        b.width = vsize;
      } else {
        b.y -= grow * c->pivot.y;
        b.height = vsize;
      }
    }
  }
  return b;
}

// Offset needed after a trial move by delta. With the view at 0 to 100 and content at 10 to 210
// the result is -10. ContentBounds is never smaller than the view, so at most one side per axis is
// uncovered and the else is enough.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 off(0);
  if (movementType == MovementType::Unrestricted) return off;
  Rect vb = ViewBounds(), cb = ContentBounds();
  glm::vec2 mn = cb.min() + delta, mx = cb.max() + delta;
  if (horizontal) {
    if (mn.x > vb.x) off.x = vb.x - mn.x;
    else if (mx.x < vb.x + vb.width) off.x = vb.x + vb.width - mx.x;
  }
  if (vertical) {
    if (mn.y > vb.y) off.y = vb.y - mn.y;
    else if (mx.y < vb.y + vb.height) off.y = vb.y + vb.height - mx.y;
  }
  return off;
}

// A locked axis keeps its current value, whatever the caller computed for it.
void ScrollRect::SetContentPosition(glm::vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  if (p != c->anchoredPosition) c->SetAnchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v || !IsActiveAndEnabled()) return;
  // The pointer is tracked in the view's space, because the content's own space moves along with
  // the drag.
  v->ScreenPointToLocal(e.position, pointerStart_);
  contentStart_ = c->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!dragging_ || !c || !v) return;
  glm::vec2 local;
  if (!v->ScreenPointToLocal(e.position, local)) return;
  // Measured from the start of the drag rather than added up per event, so edge damping does not
  // accumulate.
  glm::vec2 pos = contentStart_ + (local - pointerStart_);
  // Beyond the edges the content follows the finger less and less.
  glm::vec2 off = CalculateOffset(pos - c->anchoredPosition);
  // First back to the edge, then out again by the damped amount: 50 too far in a view of 100 ends
  // about 21.6 beyond it. Other movement types keep the edge position, or a zero offset when
  // unrestricted.
  pos += off;
  if (movementType == MovementType::Elastic) {
    Rect vb = ViewBounds();
    if (off.x != 0) pos.x -= RubberDelta(off.x, vb.width);
    if (off.y != 0) pos.y -= RubberDelta(off.y, vb.height);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = {0, 0};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  if (dt <= 0) return;
  glm::vec2 before = c->anchoredPosition;
  glm::vec2 offset = CalculateOffset({0, 0});
  if (!dragging_ && (offset != glm::vec2(0) || velocity != glm::vec2(0))) {
    glm::vec2 pos = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if ((a == 0 && !horizontal) || (a == 1 && !vertical)) {
        velocity[a] = 0;
        continue;
      }
      // Outside the edges the spring takes over from inertia, starting with the speed the content
      // already has.
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float v = velocity[a];
        pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
        velocity[a] = v;
      } else if (inertia) {
        // decelerationRate is the share of speed kept per second, whatever the frame rate: at
        // 0.25, half a second leaves half the speed. Below 1 unit per second the glide stops.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
        pos[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
    SetContentPosition(pos);
  }
  if (dragging_ && inertia && havePrev_) {
    glm::vec2 nv = (c->anchoredPosition - prevPosition_) / dt;
    // Blends in the newest speed by dt * 10, about a sixth at 60 frames per second, so one jerky
    // frame does not decide the glide after release.
    velocity = velocity + (nv - velocity) * std::min(1.0f, dt * 10);
  }
  if (c->anchoredPosition != prevPosition_ || !havePrev_) {
    // The first pass only records the position and raises no event. Later ones also catch moves
    // made outside this method, such as by OnDrag or SetNormalized.
    bool moved = havePrev_ && c->anchoredPosition != before ? true : (havePrev_ && c->anchoredPosition != prevPosition_);
    prevPosition_ = c->anchoredPosition;
    if (moved) onValueChanged.Invoke(normalizedPosition());
    havePrev_ = true;
  }
}

// 0 shows the content's left or bottom edge, 1 its right or top. With the view at 0 to 100 and
// content from -50 to 250, 50 of the 200 hidden units lie before the view, giving 0.25.
glm::vec2 ScrollRect::normalizedPosition() const {
  Rect vb = ViewBounds(), cb = ContentBounds();
  glm::vec2 out(0);
  for (int a = 0; a < 2; ++a) {
    float csize = a == 0 ? cb.width : cb.height, vsize = a == 0 ? vb.width : vb.height;
    float cmin = a == 0 ? cb.x : cb.y, vmin = a == 0 ? vb.x : vb.y;
    // Nothing to scroll on this axis, and the division below would be by about zero, so the answer
    // is one end or the other.
    if (csize <= vsize + 0.001f) {
      out[a] = vmin > cmin + 0.001f ? 1.0f : 0.0f;
      continue;
    }
    out[a] = (vmin - cmin) / (csize - vsize);
  }
  return out;
}

// Inverse of normalizedPosition: 0.25 with 200 hidden puts the content's minimum 50 before the
// view's. The position is shifted by the difference, so anchors and pivot need no handling.
// Neither the axis locks nor a 0 to 1 range is applied here.
void ScrollRect::SetNormalized(int axis, float v) {
  RectTransform* c = content.Get();
  if (!c) return;
  Rect vb = ViewBounds(), cb = ContentBounds();
  float csize = axis == 0 ? cb.width : cb.height, vsize = axis == 0 ? vb.width : vb.height;
  float cmin = axis == 0 ? cb.x : cb.y, vmin = axis == 0 ? vb.x : vb.y;
  float hidden = csize - vsize;
  float newMin = vmin - v * hidden;
  glm::vec2 p = c->anchoredPosition;
  p[axis] += newMin - cmin;
  // Changes too small to see are dropped, and a running glide then keeps its speed.
  if (std::fabs(p[axis] - c->anchoredPosition[axis]) > 0.01f) {
    c->SetAnchoredPosition(p);
    velocity[axis] = 0;
  }
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  SetNormalized(0, p.x);
  SetNormalized(1, p.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

}  // namespace engine
