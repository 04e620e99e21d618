#pragma once
// A label that shrinks or grows its font so the text fits its rect on one line.
#include "engine/ui/Text.h"

class BestFitBitmapFontText : public engine::Text {
 public:
  void SetText(const std::string& t) override;
  void Start() override { SetText(text); }
};
