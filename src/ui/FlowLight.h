#pragma once
// A light band that sweeps over an image: the material parameters of "Custom/UI/FlowLight"
// and the loop that moves "_XOffset" from startOffset to endOffset. It draws itself after the
// image on the same object: a slanted band (skew), clipped to the image's rect, with a soft
// edge and a bright core; _XOffset 0 puts it just left of the rect, 1 just right of it.
#include <map>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"

class FlowLight : public engine::Graphic {
 public:
  FlowLight() { raycastTarget = false; }
  glm::vec4 lightColor{1.0f};
  float startDelay = 0, startOffset = 0, endOffset = 1, duration = 1, interval = 0;
  float power = 0.35f, skew = 0.5f, widthRate = 8, lengthlitandlar = 0;
  // The material: shader name and parameters.
  std::string shader;
  std::map<std::string, glm::vec4> material;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("lightColor", lightColor);
    v.Field("startDelay", startDelay);
    v.Field("startOffset", startOffset);
    v.Field("endOffset", endOffset);
    v.Field("duration", duration);
    v.Field("interval", interval);
    v.Field("power", power);
    v.Field("skew", skew);
    v.Field("widthRate", widthRate);
    v.Field("lengthlitandlar", lengthlitandlar);
  }
  void Start() override;
  float Param(const std::string& name) const;
  void Populate(engine::UiDrawContext& ctx) override;
  // The band's corners in local space at the current _XOffset (bl, tl, tr, br), unclipped.
  void BandCorners(glm::vec2 out[4]) const;

 private:
  static engine::Routine Run(engine::Handle<FlowLight> self);
};
