/*
 * Builds meshes by name on demand and keeps each one with its hull points in a cache that is never
 * emptied. Load is the single way in: it looks in the cache, then tries the primitives, then the
 * item models. The public lookups and the provider handed to physics all go through it. A name
 * that is not found is not remembered, so it is tried afresh each time.
 */
#include "engine/render/Models.h"

#include <glm/gtc/matrix_transform.hpp>

#include <map>

#include "engine/physics/HullSource.h"
#include "engine/render/ItemModels.h"
#include "engine/render/ShapeGen.h"

namespace engine {

namespace {

struct Entry {
  std::shared_ptr<const Mesh> mesh;
  std::vector<glm::vec3> hull;
};

std::map<std::string, Entry>& Cache() {
  static std::map<std::string, Entry> c;
  return c;
}

// Drops points within 0.0001 of one already kept; the test uses squared distance, hence 1e-8.
// Meshes repeat a position for each normal it has, and a hull needs it once. Each point is
// compared with all kept ones, so this suits small meshes.
std::vector<glm::vec3> Unique(const std::vector<glm::vec3>& pts) {
  std::vector<glm::vec3> out;
  for (auto& p : pts) {
    bool dup = false;
    for (auto& q : out)
      if (glm::dot(p - q, p - q) < 1e-8f) dup = true;
    if (!dup) out.push_back(p);
  }
  return out;
}

bool Primitive(const std::string& n, Mesh& m, Mesh& hull) {
  using namespace shapegen;
  // Flat-sided shapes serve as their own hull; round ones get a second mesh with 10 segments to
  // keep the point count low.
  if (n == "cube") m = Box(glm::vec3(1.0f)), hull = m;
  else if (n == "sphere") m = Sphere(0.5f, 32), hull = Sphere(0.5f, 10);
  else if (n == "cylinder") m = Cylinder(0.5f, 2.0f, 32), hull = Cylinder(0.5f, 2.0f, 10);
  else if (n == "capsule") m = Capsule(0.5f, 2.0f, 32), hull = Capsule(0.5f, 2.0f, 10);
  else if (n == "plane") m = Box(glm::vec3(10.0f, 0.0f, 10.0f)), hull = m;
  else if (n == "quad") {
    m = Box(glm::vec3(1.0f, 1.0f, 0.0f));
    hull = m;
  } else return false;
  return true;
}

const Entry* Load(const std::string& name) {
  auto& c = Cache();
  if (auto it = c.find(name); it != c.end()) return &it->second;
  Mesh m, hull;
  if (!Primitive(name, m, hull) && !ItemModels::Build(name, m, hull)) return nullptr;
  m.ComputeBounds();
  Entry e{std::make_shared<Mesh>(std::move(m)), Unique(hull.positions)};
  // Map entries do not move when others are added, so this pointer stays good while more models
  // load.
  return &(c[name] = std::move(e));
}

// Physics wraps hull colliders around these models.
[[maybe_unused]] const bool kHullProvider = [] {
  // Registered as a side effect of static initialisation. The lambda calls Load only when a
  // collider asks for a model.
  HullSource::SetProvider([](const std::string& model) -> std::optional<std::vector<glm::vec3>> {
    const Entry* e = Load(model);
    if (!e) return std::nullopt;
    return e->hull;
  });
  return true;
}();

}  // namespace

bool Models::Exists(const std::string& name) { return Load(name) != nullptr; }

std::shared_ptr<const Mesh> Models::Get(const std::string& name) {
  if (const Entry* e = Load(name)) return e->mesh;
  // The cube is a primitive, so this lookup cannot fail.
  return Load("cube")->mesh;
}

std::optional<std::vector<glm::vec3>> Models::HullPoints(const std::string& name) {
  const Entry* e = Load(name);
  if (!e) return std::nullopt;
  return e->hull;
}

}  // namespace engine
