#pragma once
// Pointer events for the UI: every touch is cast against the root canvases (topmost drawn
// graphic wins) and routed to the handlers on the hit object or its nearest ancestors:
// down, up, click (released over the pressed object, no drag taken over), begin drag, drag,
// end drag. Runs after input and before Update.
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0};
  glm::vec2 delta{0};
  glm::vec2 pressPosition{0};
  bool dragging = false;
  bool eligibleForClick = false;
  Handle<GameObject> pointerPress;     // object whose down handler took the press
  Handle<GameObject> pointerDrag;      // object receiving the drag
  Handle<GameObject> pointerCurrentRaycast;
  int clickCount = 0;
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
// A component on a graphic's object that can refuse a ray (holes, custom shapes).
struct ICanvasRaycastFilter {
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(glm::vec2 screen) const = 0;
};

class EventSystem {
 public:
  static inline float dragThreshold = 10.0f;  // pixels

  // Objects of the raycast-target graphics under a screen point, topmost first.
  static std::vector<GameObject*> RaycastAll(glm::vec2 screen);
  static GameObject* Raycast(glm::vec2 screen);
  // Whether the touch with this finger id (or the mouse for 0 without touches) is over the UI.
  static bool IsPointerOverGameObject(int fingerId);

  static GameObject* Selected();
  static void SetSelected(GameObject* go);

  // Frame loop (registered as a pre-update hook).
  static void Process();
  static void Reset();
};

// The nearest object at or above go with a component of interface T that is active and enabled.
template <class T>
GameObject* FindHandler(GameObject* go);

}  // namespace engine
