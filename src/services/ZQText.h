#pragma once
// Puts the translated text of textKey on the label of its object before the first frame.
#include <string>

#include "engine/scene/Component.h"

namespace VERodo {

class ZQText : public engine::Component {
 public:
  std::string textKey;
  void VisitFields(engine::FieldVisitor& v) override { v.Field("textKey", textKey); }
  void Start() override;
  void Refresh();
};

}  // namespace VERodo
