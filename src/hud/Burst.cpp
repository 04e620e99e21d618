/*
 * Creates child images and leaves their flight and fade to tweens, so Play returns at once and
 * keeps no list. Each bit is destroyed when its own fade completes.
 */
#include "hud/Burst.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

PAIRFALL_COMPONENT(Burst)

void Burst::VisitFields(engine::FieldVisitor& v) {
  v.Field("count", count);
  v.Field("radius", radius);
  v.Field("duration", duration);
  v.Field("size", size);
  v.Field("gravity", gravity);
  v.Field("color", color);
  v.Field("rainbow", rainbow);
}

void Burst::Play() {
  static const glm::vec4 kColors[] = {{1, 0.35f, 0.4f, 1}, {1, 0.8f, 0.25f, 1}, {0.35f, 0.8f, 1, 1},
                                      {0.5f, 0.95f, 0.45f, 1}, {0.85f, 0.5f, 1, 1}};
  for (int i = 0; i < count; ++i) {
    auto* bit = engine::GameObject::Create("bit", gameObject());
    auto* rt = bit->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {size, size * (rainbow ? 0.5f : 1.0f)};
    auto* img = bit->AddComponent<engine::Image>();
    // Bits must not catch touches meant for the controls under them.
    img->raycastTarget = false;
    img->color = rainbow ? kColors[i % 5] : color;
    float a = engine::Random::Range(0.0f, 6.2831853f);
    // With the default radius of 160, bits travel 64 to 160, so none stops at the centre.
    float d = engine::Random::Range(radius * 0.4f, radius);
    // Gravity only shifts the end point: -300 * 0.3 lands the bit 90 lower.
    glm::vec3 to(std::cos(a) * d, std::sin(a) * d + gravity * 0.3f, 0);
    bit->transform().localRotation = glm::angleAxis(a, glm::vec3(0, 0, 1));
    engine::Tween::LocalMove(bit->transform(), to, duration).SetEase(engine::Ease::OutCubic);
    // A handle, because the bit can be destroyed with its parent before the fade ends.
    engine::Handle<engine::GameObject> bh(bit);
    engine::Tween::Fade(*img, 0, duration).SetEase(engine::Ease::InQuad).OnComplete([bh] {
      if (auto* b = bh.Get()) engine::Destroy(b);
    });
  }
}

void PlayBurst(engine::GameObject* go) {
  if (!go) return;
  for (auto* b : go->GetComponents<Burst>()) b->Play();
}
