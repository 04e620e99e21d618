/*
 * Sizes root canvases to the screen and lays out their trees. UpdateUiLayout collects the roots in
 * draw order, fits each one and then applies the rects below it from parent to child. Fit depends
 * on scaleFactor both for the node's scale and, through size, for its extent, so the two multiply
 * back to the screen size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() {
  if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
  Fit();
}

float Canvas::scaleFactor() const {
  // The lower bounds of 1 keep the logarithms and the division finite for a zero-sized screen or
  // reference.
  float w = float(std::max(1, Screen::width())), h = float(std::max(1, Screen::height()));
  float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // For a 1080x1920 reference on a 2160x1920 screen lw = 1 and lh = 0, so a match of 0 gives 2,
  // 0.5 gives about 1.41 and 1 gives 1.
  float lw = std::log2(w / rw), lh = std::log2(h / rh);
  return std::exp2(lw + (lh - lw) * m);
}

glm::vec2 Canvas::size() const {
  return glm::vec2(float(Screen::width()), float(Screen::height())) / scaleFactor();
}

bool Canvas::IsRoot() const {
  for (GameObject* p = gameObject()->GetParent(); p; p = p->GetParent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Fit() {
  if (!IsRoot()) return;
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  float s = scaleFactor();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = size();
  rt->anchoredPosition = {Screen::width() * 0.5f, Screen::height() * 0.5f};
  transform().localPosition = {rt->anchoredPosition, 0.0f};
  transform().localRotation = glm::quat(1, 0, 0, 0);
  transform().localScale = {s, s, 1.0f};
  rt->Apply();
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  for (Scene* s : World::AllScenes())
    for (GameObject* r : s->GetRootGameObjects())
      for (Canvas* c : r->GetComponentsInChildren<Canvas>(false))
        if (c->enabled() && !c->IsDestroyPending() && c->IsRoot()) out.push_back(c);
  // Stable, so canvases of equal order keep their scene and hierarchy order.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

namespace {
void LayoutTree(GameObject* g) {
  // An inactive node ends the descent, so its subtree keeps its old layout.
  if (!g->activeSelf()) return;
  if (auto* rt = g->GetComponent<RectTransform>()) rt->Apply();
  for (int i = 0; i < g->ChildCount(); ++i) LayoutTree(g->GetChild(i));
}
}  // namespace

void UpdateUiLayout() {
  for (Canvas* c : Canvas::RootCanvases()) {
    c->Fit();
    LayoutTree(c->gameObject());
  }
}

}  // namespace engine
