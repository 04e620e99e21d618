#include "engine/core/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

PAIRFALL_COMPONENT_NAMED(engine::CanvasGroup, "CanvasGroup")
PAIRFALL_COMPONENT_NAMED(engine::Image, "Image")
PAIRFALL_COMPONENT_NAMED(engine::RectTransform, "RectTransform")
