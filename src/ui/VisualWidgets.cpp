#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BestFitBitmapFontText.h"
#include "ui/CutoutMask.h"
#include "ui/FlowLight.h"
#include "ui/ShowFPS.h"

PAIRFALL_COMPONENT(CutoutMask)
PAIRFALL_COMPONENT(BestFitBitmapFontText)
PAIRFALL_COMPONENT(ShowFPS)
PAIRFALL_COMPONENT(FlowLight)

void CutoutMask::Awake() {
  if (engine::GameObject* c = gameObject()->FindChild("cutout")) target = c->GetComponent<engine::RectTransform>();
  if (auto* img = gameObject()->GetComponent<engine::Image>()) img->SetHole(target.Get());
}

void CutoutMask::SetActive(bool active) {
  engine::RectTransform* t = target.Get();
  if (!t) return;
  t->gameObject()->SetActive(active);
  t->SetSizeDelta({0, 0});
}

void CutoutMask::SetTarget(engine::RectTransform* rt) {
  if (!rt) return;
  SetActive(true);
  engine::RectTransform* t = target.Get();
  if (!t) return;
  // Same size and place on screen as rt, whatever the two parents' scales.
  glm::vec3 ts = t->transform().parent() ? t->transform().parent()->lossyScale() : glm::vec3(1);
  glm::vec3 rs = rt->transform().lossyScale();
  t->anchorMin = t->anchorMax = {0.5f, 0.5f};
  t->pivot = rt->pivot;
  t->sizeDelta = rt->size() * glm::vec2(rs) / glm::max(glm::vec2(ts), glm::vec2(1e-6f));
  t->transform().SetPosition(rt->transform().position());
  t->Apply();
}

void CutoutMask::SetTarget(const engine::Rect& rect) {
  SetActive(true);
  engine::RectTransform* t = target.Get();
  if (!t) return;
  t->anchorMin = t->anchorMax = {0.5f, 0.5f};
  t->sizeDelta = rect.size();
  t->transform().SetPosition({rect.x, rect.y, 0});
  t->Apply();
}

bool CutoutMask::IsRaycastLocationValid(glm::vec2 screen) const {
  engine::RectTransform* t = target.Get();
  if (!t || !t->gameObject()->activeInHierarchy()) return true;
  return !t->ContainsScreenPoint(screen);
}

void BestFitBitmapFontText::SetText(const std::string& t) {
  text = t;
  horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  auto* rt = gameObject() ? gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) return;
  float pw = preferredWidth(), ph = preferredHeight();
  // An empty text has no preferred size: keep the font as it is.
  if (pw <= 0 || ph <= 0) return;
  glm::vec2 size = rt->size();
  float k = std::min(size.x / pw, size.y / ph);
  int fs = int(k * float(fontSize));
  fontSize = std::clamp(fs, resizeTextMinSize, std::max(resizeTextMinSize, resizeTextMaxSize));
}

void ShowFPS::Start() {
  auto* g = engine::GameObject::Create("fps", gameObject());
  auto* rt = g->AddComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0, 1};
  rt->anchoredPosition = {50, -32};
  rt->sizeDelta = {100, 100};
  auto* t = g->AddComponent<engine::Text>();
  t->fontSize = 24;
  t->alignment = engine::TextAnchor::UpperLeft;
  t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  t->raycastTarget = false;
  label_ = t;
  mLastFrameTime = engine::Time::realtimeSinceStartup() * 1000.0;
}

void ShowFPS::Update() {
  ++mFrameCount;
  double now = engine::Time::realtimeSinceStartup() * 1000.0;
  if (now - mLastFrameTime >= 1000.0) {
    mLastFps = float(mFrameCount / ((now - mLastFrameTime) / 1000.0));
    mFrameCount = 0;
    mLastFrameTime = now;
  }
  if (engine::Text* t = label_.Get()) t->text = "fps: " + std::to_string(int(std::lround(mLastFps)));
}

float FlowLight::Param(const std::string& name) const {
  auto it = material.find(name);
  return it == material.end() ? 0.0f : it->second.x;
}

void FlowLight::Start() {
  shader = "Custom/UI/FlowLight";
  material["_FlowlightColor"] = lightColor;
  material["_Lengthlitandlar"] = glm::vec4(lengthlitandlar);
  material["_MoveSpeed"] = glm::vec4(1);
  material["_Power"] = glm::vec4(power);
  material["_LargeWidth"] = glm::vec4(0.005f);
  material["_LittleWidth"] = glm::vec4(0.001f);
  material["_SkewRadio"] = glm::vec4(skew);
  material["_MoveTime"] = glm::vec4(1);
  material["_WidthRate"] = glm::vec4(widthRate);
  material["_XOffset"] = glm::vec4(startOffset);
  StartRoutine(Run(this));
}

engine::Routine FlowLight::Run(engine::Handle<FlowLight> self) {
  co_await engine::Seconds(self->startDelay);
  while (self) {
    FlowLight* f = self.Get();
    engine::Tween::Value(f->startOffset, f->endOffset, f->duration, [self](float v) {
      if (self) self->material["_XOffset"] = glm::vec4(v);
    }).SetTarget(f);
    co_await engine::Seconds(std::max(0.01f, f->duration + f->interval));
  }
}
