#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

PAIRFALL_COMPONENT_NAMED(engine::CanvasGroup, "CanvasGroup")
PAIRFALL_COMPONENT_NAMED(engine::Image, "Image")
PAIRFALL_COMPONENT_NAMED(engine::RectTransform, "RectTransform")
PAIRFALL_COMPONENT_NAMED(engine::Canvas, "Canvas")
PAIRFALL_COMPONENT_NAMED(engine::Mask, "Mask")
PAIRFALL_COMPONENT_NAMED(engine::Text, "Text")
PAIRFALL_COMPONENT_NAMED(engine::Button, "Button")
PAIRFALL_COMPONENT_NAMED(engine::InputField, "InputField")
PAIRFALL_COMPONENT_NAMED(engine::ScrollRect, "ScrollRect")

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace {
// Scripted taps by object path land on the centre of a UI rect.
[[maybe_unused]] const bool kLocator = [] {
  engine::Input::AddObjectLocator([](engine::GameObject* go) -> std::optional<glm::vec2> {
    if (!go) return std::nullopt;
    auto* rt = go->GetComponent<engine::RectTransform>();
    // A hidden widget, or one scrolled off the screen, is not there to tap: a tap at its place
    // would land on whatever is shown there instead.
    if (!rt || !go->activeInHierarchy() || !go->GetComponentInParent<engine::Canvas>()) return std::nullopt;
    engine::UpdateUiLayout();
    glm::vec2 c = rt->ScreenRect().center();
    if (c.x < 0 || c.y < 0 || c.x > float(engine::Screen::width()) || c.y > float(engine::Screen::height()))
      return std::nullopt;
    return c;
  });
  return true;
}();
}  // namespace
