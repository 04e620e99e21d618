/*
 * Keeps lists of enabled mesh renderers and lights, which MeshRenderer::All and Light::Current
 * filter for whoever draws the scene. Each renderer also ties its model name to a shared mesh:
 * Awake looks the name up, and mesh() does so again when the field has changed since.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Models.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<Handle<MeshRenderer>>& Registry() {
  static std::vector<Handle<MeshRenderer>> r;
  return r;
}
}  // namespace

void MeshRenderer::VisitFields(FieldVisitor& v) {
  v.Field("model", model);
  v.Field("color", color);
  v.Field("rim", rim);
  v.Field("specular", specular);
  v.Field("shininess", shininess);
}

void MeshRenderer::Awake() { SetModel(model); }

void MeshRenderer::OnEnable() {
  auto& r = Registry();
  // Clearing out dead handles walks the whole list, so it is done only at sizes 128, 192 and so
  // on; All skips dead ones in the meantime.
  if (r.size() > 64 && r.size() % 64 == 0)
    r.erase(std::remove_if(r.begin(), r.end(), [](auto& h) { return !h.IsValid(); }), r.end());
  r.push_back(this);
}

void MeshRenderer::OnDisable() {
  auto& r = Registry();
  auto it = std::find(r.begin(), r.end(), Handle<MeshRenderer>(this));
  if (it != r.end()) r.erase(it);
}

void MeshRenderer::SetModel(const std::string& name) {
  model = name;
  if (!Models::Exists(name))
    log::Error("RENDER: {}: unknown model \"{}\"; drawn as a box", gameObject() ? gameObject()->Path() : "?", name);
  // Get answers an unknown name with the cube, so the pointer is never null here. loaded_ takes
  // the name asked for, not the substitute, so an unknown model is logged once and not on each
  // later call of mesh().
  mesh_ = Models::Get(name);
  loaded_ = name;
}

const Mesh& MeshRenderer::mesh() const {
  // model is a public field and can change without SetModel, so the names are compared on each
  // use.
  if (loaded_ != model) const_cast<MeshRenderer*>(this)->SetModel(model);
  return *mesh_;
}

std::vector<MeshRenderer*> MeshRenderer::All() {
  std::vector<MeshRenderer*> out;
  auto& r = Registry();
  out.reserve(r.size());
  for (auto& h : r)
    if (MeshRenderer* m = h.Get(); m && m->enabled() && m->gameObject()->activeInHierarchy()) out.push_back(m);
  return out;
}

void Light::VisitFields(FieldVisitor& v) {
  v.Field("color", color);
  v.Field("intensity", intensity);
  v.Field("ambientSky", ambientSky);
  v.Field("ambientGround", ambientGround);
}

namespace {
std::vector<Handle<Light>>& Lights() {
  static std::vector<Handle<Light>> l;
  return l;
}
}  // namespace

void Light::OnEnable() { Lights().push_back(this); }
void Light::OnDisable() {
  auto& l = Lights();
  l.erase(std::remove(l.begin(), l.end(), Handle<Light>(this)), l.end());
}

// The light enabled earliest wins; further lights have no effect while it is active.
Light* Light::Current() {
  for (auto& h : Lights())
    if (Light* l = h.Get(); l && l->IsActiveAndEnabled()) return l;
  return nullptr;
}

}  // namespace engine

PAIRFALL_COMPONENT_NAMED(engine::MeshRenderer, "MeshRenderer")
PAIRFALL_COMPONENT_NAMED(engine::Light, "Light")
