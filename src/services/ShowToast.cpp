/*
 * Shows one short message at a time, fading it in, holding it and fading it out. Show builds the
 * canvas, panel and label when no instance is alive and reuses them afterwards; showToast stops a
 * running toast and starts Run for the new one. Run remembers the label's colour before the fade
 * changes it, and Finish hides the widgets and puts the colour back. haveSaved_ tells whether
 * there is a colour to restore, so it links Run, Finish and OnDisable.
 */
#include "services/ShowToast.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frame/VERodoFramework.h"

PAIRFALL_COMPONENT_NAMED(VERodo::ShowToast, "ShowToast")

namespace VERodo {

void ShowToast::Awake() {
  // The first live component keeps the role; a second one does not take over.
  if (!instance_.IsAlive()) instance_ = this;
}

void ShowToast::OnDestroy() {
  // Only the registered component clears the handle, so destroying a second one leaves the
  // registration alone.
  if (instance_.Get() == this) instance_.Reset();
}

void ShowToast::OnDisable() {
  // The routine stops with us; leave the label as it was.
  if (haveSaved_) Finish();
}

void ShowToast::Show(const std::string& text, int duration) {
  ShowToast* t = Instance();
  if (!t) {
    engine::GameObject* root = VERodoFramework::Instance()->gameObject();
    auto* canvasGo = engine::GameObject::Create("ToastCanvas", root);
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 1000;
    canvas->matchWidthOrHeight = 0.0f;
    auto* panel = engine::GameObject::Create("Toast", canvasGo);
    auto* prt = panel->AddComponent<engine::RectTransform>();
    prt->anchorMin = prt->anchorMax = {0.5f, 0.22f};
    prt->sizeDelta = {880, 150};
    auto* bg = panel->AddComponent<engine::Image>();
    bg->sprite = "Sprite/round";
    bg->type = engine::ImageType::Sliced;
    bg->raycastTarget = false;
    auto* label = engine::GameObject::Create("txt", panel);
    auto* lrt = label->AddComponent<engine::RectTransform>();
    lrt->Stretch({36, 16}, {-36, -16});
    auto* txt = label->AddComponent<engine::Text>();
    txt->fontSize = 44;
    txt->raycastTarget = false;
    txt->resizeTextForBestFit = true;
    txt->resizeTextMinSize = 24;
    txt->resizeTextMaxSize = 44;
    t = panel->AddComponent<ShowToast>();
    t->txt.Set(txt);
    t->background.Set(bg);
    // Label and background stay hidden until Run enables them.
    txt->SetEnabled(false);
    bg->SetEnabled(false);
  }
  t->showToast(text, duration);
}

// Sets the whole colour, not just the alpha, which is why Run has to save the label's colour
// first. At full strength the background reaches an alpha of 0.92.
void ShowToast::SetAlpha(float a) {
  if (engine::Text* t = txt.Get()) t->color = {0, 0, 0, a};
  if (engine::Image* b = background.Get()) b->color = {1, 1, 1, 0.92f * a};
}

void ShowToast::Finish() {
  if (engine::Text* t = txt.Get()) {
    t->SetEnabled(false);
    if (haveSaved_) t->color = savedColor_;
  }
  if (engine::Image* b = background.Get()) b->SetEnabled(false);
  haveSaved_ = false;
}

void ShowToast::showToast(const std::string& text, int duration) {
  engine::Text* t = txt.Get();
  if (!t) {
    engine::log::Error("TOAST: no label for \"{}\"", text);
    return;
  }
  if (running_.IsRunning()) {
    running_.Stop();
    Finish();  // the old toast's colour comes back before the new one remembers it
  }
  running_ = StartRoutine(Run(this, text, duration));
}

// The text is taken by value because the coroutine goes on after the caller has returned, when a
// reference could point to a destroyed string.
engine::Routine ShowToast::Run(engine::Handle<ShowToast> self, std::string text, int duration) {
  // This raw pointer is used only before the first wait, and showToast has already checked that
  // the label exists.
  engine::Text* t = self->txt.Get();
  self->savedColor_ = t->color;
  self->haveSaved_ = true;
  t->SetText(text);
  t->SetEnabled(true);
  if (engine::Image* b = self->background.Get()) b->SetEnabled(true);
  // The fade takes half a second: 0.1 seconds in, the alpha is 0.2. Both fades come on top of the
  // duration, so a toast of 2 seconds is visible for about 3.
  for (float e = 0; e < 0.5f; e += engine::Time::deltaTime()) {
    self->SetAlpha(e / 0.5f);
    co_await engine::NextFrame();
    if (!self) co_return;
  }
  // The loop can end on a step below full alpha, so the final value is set explicitly.
  self->SetAlpha(1);
  co_await engine::Seconds(double(duration));
  if (!self) co_return;
  for (float e = 0; e < 0.5f; e += engine::Time::deltaTime()) {
    self->SetAlpha(1 - e / 0.5f);
    co_await engine::NextFrame();
    if (!self) co_return;
  }
  self->Finish();
}

}  // namespace VERodo
