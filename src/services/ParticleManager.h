#pragma once
// Plays pooled particle effects ("Prefab/Effects/boom", "Prefab/Effects/pickItem", ...) at a
// position; each copy goes back to its pool when its system has finished.
#include <string>

#include "engine/scene/GameObject.h"
#include "frame/PoolObject.h"
#include "services/ParticleSystem.h"

namespace VERodo {

class ParticlePoolObject : public PoolObject {
 public:
  engine::Handle<ParticleSystem> particle;
  float duration = 0;
  bool notDestroy = false;

  void VisitFields(engine::FieldVisitor& v) override {
    PoolObject::VisitFields(v);
    v.Field("notDestroy", notDestroy);
  }
  void Init() override;
  void Play(glm::vec3 position, engine::GameObject* parent);
  void Play(glm::vec3 position, glm::quat rotation, engine::GameObject* parent);

 private:
  static engine::Routine End(engine::Handle<ParticlePoolObject> self);
};

class ParticleManager {
 public:
  // nullptr (logged) when the template does not exist.
  static engine::GameObject* PlayParticle(const std::string& pathInResource, glm::vec3 position,
                                          engine::GameObject* parent);
  static engine::GameObject* PlayParticle(engine::GameObject* templateObject, glm::vec3 position,
                                          engine::GameObject* parent);
};

}  // namespace VERodo
