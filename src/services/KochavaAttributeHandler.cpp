/*
 * Keeps the install's ad network in the settings, so a later run knows it from Awake on, before
 * the attribution SDK answers. The first non-empty answer unregisters the callback and is then
 * parsed and saved. Other code reads the result through FromPromotion and HaveCashOut, where
 * "FREE" stands for an install without a network.
 */
#include "services/KochavaAttributeHandler.h"

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/Attribution.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/Settings.h"
#include "services/RemoteData.h"
#include "services/ServiceLinks.h"

PAIRFALL_COMPONENT_NAMED(VERodo::KochavaAttributeHandler, "KochavaAttributeHandler")

namespace VERodo {

void KochavaAttributeHandler::Awake() {
  Instance = this;
  network = engine::Settings::GetString(kNetworkKey, "FREE");
  engine::Handle<KochavaAttributeHandler> self(this);
  engine::Attribution::SetAttributionCallback([self] {
    if (auto* h = self.Get()) h->AttributeCallback();
  });
  // Started after the callback is set, so that an early answer finds its receiver.
  engine::Attribution::Start();
}

void KochavaAttributeHandler::OnDestroy() {
  // An instance that has been replaced must not unregister the callback its successor has set.
  if (Instance == this) {
    Instance = nullptr;
    engine::Attribution::UnregisterAttributionCallback();
  }
}

bool KochavaAttributeHandler::HaveCashOut() const {
  return FromPromotion() || RemoteData::Instance().androidDollarUI == 1;
}

void KochavaAttributeHandler::AttributeCallback() {
  std::string text = engine::Attribution::GetAttributionText();
  engine::log::Info("---------{}", text);
  if (text.empty()) return;  // a later callback may bring it
  engine::Attribution::UnregisterAttributionCallback();
  if (text.size() <= 50) {
    engine::Settings::SetString(kNetworkKey, "FREE");
    return;
  }
  auto j = nlohmann::json::parse(text, nullptr, false);
  // Parsing runs without exceptions: malformed text gives a discarded value, which is not an
  // object either, so both cases end here.
  if (!j.is_object()) {
    engine::log::Warn("ATTRIBUTION: attribution text is not a JSON object; the install stays organic");
    engine::Settings::SetString(kNetworkKey, "FREE");
    return;
  }
  auto it = j.find("network");
  network = it != j.end() && it->is_string() ? it->get<std::string>() : "FREE";
  engine::Settings::SetString(kNetworkKey, network);
}

void KochavaAttributeHandler::TrackingLevelComplete(int level) {
  // The position in the list, not the level, selects the event: with {5, 10, 20}, level 10 sends
  // event 1 and level 7 sends nothing. For a repeated level the first position counts.
  for (size_t i = 0; i < levelPointList.size(); ++i) {
    if (levelPointList[i] != level) continue;
    engine::Attribution::SendStandardEvent(static_cast<int>(i), ServiceLinks::PackageIdentifier(), "level", level);
    return;
  }
}

KochavaAttributeHandler* KochavaAttributeHandler::EnsureOnRoot(engine::GameObject* root) {
  if (!root) return nullptr;
  if (auto* h = root->GetComponent<KochavaAttributeHandler>()) return h;
  return root->AddComponent<KochavaAttributeHandler>();
}

}  // namespace VERodo
