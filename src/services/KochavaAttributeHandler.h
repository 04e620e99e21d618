#pragma once
// Which ad network the install came from. Lives on the framework root, so it survives scene
// loads and the attribution callback always finds it.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace VERodo {

class KochavaAttributeHandler : public engine::Component {
 public:
  static inline KochavaAttributeHandler* Instance = nullptr;
  static constexpr const char* kNetworkKey = "kc_network_key";

  std::vector<int> levelPointList;  // editor-set: levels reported to the attribution SDK
  std::string network = "FREE";

  void VisitFields(engine::FieldVisitor& v) override { v.Field("levelPointList", levelPointList); }
  void Awake() override;
  void OnDestroy() override;

  bool FromPromotion() const { return network != "FREE"; }
  bool HaveCashOut() const;
  void AttributeCallback();
  void TrackingLevelComplete(int level);

  // Adds the handler to the framework root once (the boot does this).
  static KochavaAttributeHandler* EnsureOnRoot(engine::GameObject* root);
};

}  // namespace VERodo
