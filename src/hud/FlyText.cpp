/*
 * Shows a label for one flight and then returns it to the pool. Show and Jump both set the text,
 * place the label and run a tween from 1 to 0 that drives the alpha and, on completion, gives the
 * object back. The tween callbacks hold a handle, so a label destroyed midway is skipped.
 */
#include "hud/FlyText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/ResourceManager.h"

PAIRFALL_COMPONENT(FlyText)

void FlyText::VisitFields(engine::FieldVisitor& v) {
  PoolObject::VisitFields(v);
  v.Field("text", text);
  v.Field("image", image);
  v.Field("riseDistance", riseDistance);
}

void FlyText::Init() {
  // References already set, such as those read from a template, are kept; just the empty ones are
  // looked up.
  if (!text) text.Set(gameObject()->GetComponentInChildren<engine::Text>(true));
  if (!image) image.Set(gameObject()->GetComponentInChildren<engine::Image>(true));
  textColor = {1, 0, 0, 1};
  imageColor = {1, 1, 1, 1};
  ApplyAlpha(1);
}

void FlyText::ApplyAlpha(float a) {
  if (auto* t = text.Get()) t->color = glm::vec4(glm::vec3(textColor), a);
  if (auto* i = image.Get()) i->color = glm::vec4(glm::vec3(imageColor), a);
}

void FlyText::Show(const std::string& s, glm::vec3 worldPosition) {
  // Covers a label shown before Init has found its parts; one reference is enough to skip it.
  if (!text && !image) Init();
  if (auto* t = text.Get()) t->SetText(s);
  transform().SetPosition(worldPosition);
  transform().localScale = glm::vec3(1);
  engine::Handle<FlyText> self(this);
  engine::Tween::Value(1, 0, 1, [self, worldPosition](float v) {
    FlyText* f = self.Get();
    if (!f) return;
    f->ApplyAlpha(v);
    // Computed from the start position, not added up per frame: with a riseDistance of 80 and v at
    // 0.25, the label is 60 above its start.
    f->transform().SetPosition(worldPosition + glm::vec3(0, (1 - v) * f->riseDistance, 0));
  })
      .SetTarget(this)
      .OnComplete([self] {
        if (FlyText* f = self.Get()) VERodo::ResourceManager::Instance()->ReturnObjectToPool(f->gameObject());
      });
}

void FlyText::Jump(const std::string& s, glm::vec3 worldPosition, float jumpShift) {
  if (!text && !image) Init();
  if (auto* t = text.Get()) t->SetText(s);
  transform().SetPosition(worldPosition);
  transform().localScale = glm::vec3(1);
  // One hop as high as riseDistance, landing jumpShift to the side at z 0. It lasts 0.8 seconds
  // like the fade below, so the label is invisible on landing.
  engine::Tween::Jump(transform(), {worldPosition.x + jumpShift, worldPosition.y, 0}, riseDistance, 1, 0.8f);
  engine::Handle<FlyText> self(this);
  engine::Tween::Value(1, 0, 0.8f, [self](float v) {
    if (FlyText* f = self.Get()) f->ApplyAlpha(v);
  })
      .SetTarget(this)
      .OnComplete([self] {
        if (FlyText* f = self.Get()) VERodo::ResourceManager::Instance()->ReturnObjectToPool(f->gameObject());
      });
}
