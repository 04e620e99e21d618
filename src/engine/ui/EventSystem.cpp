/*
 * Routes touches to UI components once per frame. Process casts a new touch against the canvases,
 * looks up the press and drag targets with FindHandler and keeps them in a per-finger record.
 * Later phases of that finger use the record, so a drag goes on reaching its target after the
 * finger leaves it. Send delivers the calls, and the record is erased when the touch ends or
 * disappears. The records and the selected object live in one static State, which Reset replaces.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/app/FrameHooks.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

template <class T>
GameObject* FindHandler(GameObject* go) {
  // An inactive node is passed over but the walk goes on to its parents. The object is returned,
  // not the component, because Send calls every enabled T on it.
  for (GameObject* g = go; g; g = g->GetParent()) {
    if (!g->activeInHierarchy()) continue;
    for (auto& c : g->Components())
      if (c->enabled() && !c->IsDestroyPending() && dynamic_cast<T*>(c.get())) return g;
  }
  return nullptr;
}

namespace {

struct State {
  // Keyed by finger id; an entry lives from Began until the touch ends or vanishes.
  std::map<int, PointerEventData> pointers;
  Handle<GameObject> selected;
};
State& S() {
  static State s;
  return s;
}

// Visits a node before its children, and children in order, so hits come out in draw order and
// RaycastAll can reverse them.
void Cast(GameObject* g, glm::vec2 p, std::vector<GameObject*>& hits) {
  if (!g->activeSelf() || g->IsDestroyPending()) return;
  bool clipOut = false;
  for (auto& c : g->Components()) {
    if (!c->enabled()) continue;
    // Returning here drops the node's own graphic and its whole subtree.
    if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()); cg && !cg->blocksRaycasts) return;
    // The mask's own graphic is still tested below; clipOut just stops the descent into the
    // children.
    if (dynamic_cast<Mask*>(c.get()))
      if (auto* rt = g->GetComponent<RectTransform>(); rt && !rt->ContainsScreenPoint(p)) clipOut = true;
  }
  bool hit = false;
  for (auto& c : g->Components()) {
    auto* gr = dynamic_cast<Graphic*>(c.get());
    if (!gr || !gr->enabled() || !gr->raycastTarget) continue;
    RectTransform* rt = g->GetComponent<RectTransform>();
    glm::vec2 local;
    if (!rt || !rt->ScreenPointToLocal(p, local) || !rt->rect().Contains(local) || !gr->HitLocal(local)) continue;
    hit = true;
  }
  if (hit)
    for (auto& c : g->Components())
      if (auto* f = dynamic_cast<ICanvasRaycastFilter*>(c.get()); f && c->enabled() && !f->IsRaycastLocationValid(p))
        hit = false;
  if (hit) hits.push_back(g);
  if (clipOut) return;  // children are clipped by the mask
  for (int i = 0; i < g->ChildCount(); ++i) Cast(g->GetChild(i), p, hits);
}

template <class T, class F>
void Send(GameObject* target, F&& f) {
  if (!target) return;
  // Handles are gathered before the first call because a handler may destroy components or change
  // the list being walked. Each one is resolved and checked again right before its call.
  std::vector<Handle<Component>> comps;
  for (auto& c : target->Components())
    if (dynamic_cast<T*>(c.get())) comps.emplace_back(c.get());
  for (auto& h : comps) {
    Component* c = h.Get();
    if (c && c->IsActiveAndEnabled()) f(dynamic_cast<T*>(c));
  }
}

// Registration happens during static initialization; the variable exists for that side effect.
[[maybe_unused]] const int kHook = FrameHooks::AddPreUpdate([] { EventSystem::Process(); });

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 p) {
  std::vector<GameObject*> hits;
  // Layout runs first so that rects changed since the last pass are tested at their current place.
  UpdateUiLayout();
  for (Canvas* c : Canvas::RootCanvases()) Cast(c->gameObject(), p, hits);
  std::reverse(hits.begin(), hits.end());  // drawn last = on top
  return hits;
}

GameObject* EventSystem::Raycast(glm::vec2 p) {
  auto hits = RaycastAll(p);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
  for (const Touch& t : Input::touches())
    if (t.fingerId == fingerId) return Raycast(t.position) != nullptr;
  // The mouse stands in for finger 0 just when there are no touches at all.
  if (fingerId == 0 && Input::touchCount() == 0) return Raycast(Input::mousePosition()) != nullptr;
  return false;
}

GameObject* EventSystem::Selected() { return S().selected.Get(); }
void EventSystem::SetSelected(GameObject* go) { S().selected = go; }

void EventSystem::Reset() { S() = State{}; }

void EventSystem::Process() {
  State& s = S();
  std::vector<int> seen;
  for (const Touch& t : Input::touches()) {
    seen.push_back(t.fingerId);
    if (t.phase == TouchPhase::Began) {
      PointerEventData e;
      e.pointerId = t.fingerId;
      e.position = e.pressPosition = t.position;
      GameObject* hit = Raycast(t.position);
      e.pointerCurrentRaycast = hit;
      e.eligibleForClick = true;
      // A press elsewhere drops the keyboard focus.
      GameObject* sel = s.selected.Get();
      if (sel) {
        bool inside = false;
        // Focus stays when the hit is the selected object or lies below it.
        for (GameObject* g = hit; g; g = g->GetParent()) inside |= g == sel;
        if (!inside) s.selected.Reset();
      }
      GameObject* press = FindHandler<IPointerDownHandler>(hit);
      // pointerPress and pointerDrag are still empty during this call; they are filled in
      // afterwards, and the record is stored last.
      if (press) Send<IPointerDownHandler>(press, [&](auto* h) { h->OnPointerDown(e); });
      // An object that handles clicks but not presses can still become the press target.
      if (!press) press = FindHandler<IPointerClickHandler>(hit);
      e.pointerPress = press;
      GameObject* drag = FindHandler<IDragHandler>(hit);
      e.pointerDrag = drag;
      if (drag) Send<IInitializePotentialDragHandler>(drag, [&](auto* h) { h->OnInitializePotentialDrag(e); });
      s.pointers[t.fingerId] = e;
      continue;
    }
    auto it = s.pointers.find(t.fingerId);
    // A touch whose start was not recorded, for example one held across a Reset, is ignored until
    // it begins anew.
    if (it == s.pointers.end()) continue;
    PointerEventData& e = it->second;
    e.delta = t.position - e.position;
    e.position = t.position;
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      GameObject* drag = e.pointerDrag.Get();
      // Distance is measured from the press point, not per frame, so slow drags add up. With a
      // threshold of 10, steps of 4 pixels along a line start the drag on the third one.
      if (drag && !e.dragging && glm::length(t.position - e.pressPosition) >= dragThreshold) {
        e.dragging = true;
        Send<IBeginDragHandler>(drag, [&](auto* h) { h->OnBeginDrag(e); });
        // A drag taken by another object cancels the press (a button inside a scroll view).
        if (GameObject* press = e.pointerPress.Get(); press && press != drag) {
          Send<IPointerUpHandler>(press, [&](auto* h) { h->OnPointerUp(e); });
          e.pointerPress.Reset();
          e.eligibleForClick = false;
        }
      }
      // Not an else branch: the frame that begins a drag also delivers its first OnDrag if the
      // touch moved.
      if (e.dragging && t.phase == TouchPhase::Moved && e.pointerDrag.Get())
        Send<IDragHandler>(e.pointerDrag.Get(), [&](auto* h) { h->OnDrag(e); });
      continue;
    }
    // Ended or cancelled.
    GameObject* hit = Raycast(t.position);
    e.pointerCurrentRaycast = hit;
    if (GameObject* press = e.pointerPress.Get()) {
      Send<IPointerUpHandler>(press, [&](auto* h) { h->OnPointerUp(e); });
      // Comparing resolved handlers lets a press on a button's label and a release on its
      // background count as one click. The handle is read again because OnPointerUp may have
      // destroyed the object. Cancelled touches get the up call but no click.
      if (t.phase == TouchPhase::Ended && e.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press &&
          e.pointerPress.Get()) {
        e.clickCount = 1;
        Send<IPointerClickHandler>(press, [&](auto* h) { h->OnPointerClick(e); });
      }
    }
    if (e.dragging && e.pointerDrag.Get()) Send<IEndDragHandler>(e.pointerDrag.Get(), [&](auto* h) { h->OnEndDrag(e); });
    s.pointers.erase(t.fingerId);
  }
  // Fingers that vanished without an end (input blocked): end their drags quietly.
  for (auto it = s.pointers.begin(); it != s.pointers.end();) {
    if (std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
      PointerEventData& e = it->second;
      if (GameObject* press = e.pointerPress.Get()) Send<IPointerUpHandler>(press, [&](auto* h) { h->OnPointerUp(e); });
      if (e.dragging && e.pointerDrag.Get()) Send<IEndDragHandler>(e.pointerDrag.Get(), [&](auto* h) { h->OnEndDrag(e); });
      it = s.pointers.erase(it);
    } else {
      ++it;
    }
  }
}

// The template body is in this source file, so other sources can link just against the interfaces
// instantiated here. Using FindHandler elsewhere with another interface needs a line of its own.
template GameObject* FindHandler<IPointerDownHandler>(GameObject*);
template GameObject* FindHandler<IPointerUpHandler>(GameObject*);
template GameObject* FindHandler<IPointerClickHandler>(GameObject*);
template GameObject* FindHandler<IDragHandler>(GameObject*);
template GameObject* FindHandler<IBeginDragHandler>(GameObject*);
template GameObject* FindHandler<IEndDragHandler>(GameObject*);

}  // namespace engine
