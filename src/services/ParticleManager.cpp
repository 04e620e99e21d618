/*
 * Borrows effect objects from the pool, places and starts them, and sends them back on a timer.
 * PlayParticle gets an object by path or by template and calls Play on its ParticlePoolObject.
 * Play starts the End routine, which waits out the effect's duration, stops and clears the system
 * and hands the object to ResourceManager. With notDestroy set, Play starts no such routine, so
 * returning the object is left to other code.
 */
#include "services/ParticleManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "frame/ResourceManager.h"

PAIRFALL_COMPONENT_NAMED(VERodo::ParticlePoolObject, "ParticlePoolObject")

namespace VERodo {

void ParticlePoolObject::Init() {
  particle = gameObject()->GetComponentInChildren<ParticleSystem>(true);
  // Without a system the duration is 0, so End gives the object back after just its 0.1 second
  // pause.
  duration = particle ? particle->duration : 0.0f;
}

void ParticlePoolObject::Play(glm::vec3 position, engine::GameObject* parent) {
  Play(position, gameObject()->transform().rotation(), parent);
}

void ParticlePoolObject::Play(glm::vec3 position, glm::quat rotation, engine::GameObject* parent) {
  gameObject()->SetActive(true);
  gameObject()->SetParent(parent, true);
  transform().localScale = glm::vec3(1);
  transform().SetPosition(position);
  transform().SetRotation(rotation);
  // Looks the system up again when the handle is empty. This also sets duration, so it has to come
  // before End starts and reads it.
  if (!particle) Init();
  if (ParticleSystem* p = particle.Get()) p->Play();
  if (!notDestroy) StartRoutine(End(this));
}

engine::Routine ParticlePoolObject::End(engine::Handle<ParticlePoolObject> self) {
  co_await engine::Seconds(self->duration);
  // The object can be destroyed while the routine sleeps, so the handle is tested after each wait
  // before it is used. With a duration of 1.0 the object is back in the pool after about 1.1
  // seconds.
  if (!self) co_return;
  if (ParticleSystem* p = self->particle.Get()) p->Stop();
  co_await engine::Seconds(0.1);
  if (!self) co_return;
  if (ParticleSystem* p = self->particle.Get()) p->Clear();
  self->transform().SetPosition({100, 100, 0});
  if (auto* rm = ResourceManager::Instance()) rm->ReturnObjectToPool(self->gameObject());
}

engine::GameObject* ParticleManager::PlayParticle(const std::string& path, glm::vec3 position,
                                                  engine::GameObject* parent) {
  if (!engine::Resources::TemplateExists(path)) {
    engine::log::Error("PARTICLE: no effect template {}", path);
    return nullptr;
  }
  ResourceManager* rm = ResourceManager::Instance();
  engine::GameObject* go = rm ? rm->GetObjectFromPool(path, true, 1, "ParticlePoolObject") : nullptr;
  if (!go) return nullptr;
  auto* ppo = go->GetComponent<ParticlePoolObject>();
  if (!ppo) {
    engine::log::Error("PARTICLE: {} is pooled without a ParticlePoolObject", path);
    return go;
  }
  ppo->Play(position, parent);
  go->transform().localScale = glm::vec3(1);
  return go;
}

engine::GameObject* ParticleManager::PlayParticle(engine::GameObject* templ, glm::vec3 position,
                                                  engine::GameObject* parent) {
  if (!templ) {
    engine::log::Error("PARTICLE: no effect template");
    return nullptr;
  }
  ResourceManager* rm = ResourceManager::Instance();
  if (!rm) return nullptr;
  // The check goes by the template's name, so two templates with the same name count as one pool
  // here.
  if (!rm->FindPool(templ->name())) rm->InitPool(templ->name(), 2, PoolInflationType::INCREMENT, "ParticlePoolObject", templ);
  engine::GameObject* go = rm->Get(templ, true, 1, "ParticlePoolObject");
  auto* ppo = go ? go->GetComponent<ParticlePoolObject>() : nullptr;
  // A null object and one without the component both leave here; the latter is returned as the
  // pool gave it, neither placed nor played.
  if (!ppo) return go;
  ppo->Play(position, parent);
  go->transform().localScale = glm::vec3(1);
  return go;
}

}  // namespace VERodo
