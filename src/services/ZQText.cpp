/*
 * Looks up textKey and writes the result to the Text on the same object, once at Start and again
 * on each Refresh, which a later change of textKey needs.
 */
#include "services/ZQText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "services/LTLocalization.h"

PAIRFALL_COMPONENT_NAMED(VERodo::ZQText, "ZQText")

namespace VERodo {

void ZQText::Start() { Refresh(); }

void ZQText::Refresh() {
  auto* label = gameObject()->GetComponent<engine::Text>();
  if (!label) {
    engine::log::Error("LOCALE: {} has a ZQText but no label", gameObject()->Path());
    return;
  }
  label->SetText(LTLocalization::GetText(textKey));
}

}  // namespace VERodo
