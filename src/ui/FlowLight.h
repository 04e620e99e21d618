#pragma once
// A light band that sweeps over an image: the material parameters of "Custom/UI/FlowLight"
// and the loop that moves "_XOffset" from startOffset to endOffset.
#include <map>
#include <string>

#include "engine/scene/Component.h"

class FlowLight : public engine::Component {
 public:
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

 private:
  static engine::Routine Run(engine::Handle<FlowLight> self);
};
