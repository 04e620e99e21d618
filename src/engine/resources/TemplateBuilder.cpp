/*
 * Turns JSON node trees into game objects with components, and live objects back into JSON.
 * BuildNode creates an object and ApplyNode fills it in, recursing into children. Component fields
 * are read through ReadVisitor, which queues references in the BuildContext instead of binding
 * them, since their targets may not exist yet. ResolveRefs binds them once the whole tree stands.
 * Waking is suspended during all this and the finished tree is woken last, so components wake with
 * their fields and references set. Instantiate copies an object by passing the output of Serialize
 * to Build.
 */
#include "engine/resources/TemplateBuilder.h"

#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

using nlohmann::json;

namespace {

// A reference waiting for its target. The pointer aims into the owner component, so it may be used
// only while the owner handle still resolves. The JSON value is a copy and does not depend on the
// document it came from.
struct PendingRef {
  RefBase* ref;
  Handle<Component> owner;  // the ref lives inside this component
  json value;
  std::vector<Handle<GameObject>> roots;  // resolution context
  std::string source;                     // the template that holds the reference
};

// State of one Build or BuildScene call. source names the template being read and changes while a
// nested one is built, so that log lines point at the right file.
struct BuildContext {
  std::string source;
  std::vector<PendingRef> refs;
  std::vector<GameObject*> roots;
  // Current nesting of templates within templates, not the total number loaded.
  int depth = 0;
};

// Needs exactly n numbers, with n at most 4. They are gathered in tmp first, so a bad element
// leaves out untouched.
bool ReadVec(const json& v, float* out, int n) {
  if (!v.is_array() || static_cast<int>(v.size()) != n) return false;
  float tmp[4];
  for (int i = 0; i < n; ++i)
    if (!JsonAs(v[i], tmp[i])) return false;
  std::copy(tmp, tmp + n, out);
  return true;
}

// Fills a component's fields from its JSON object. A key that is absent or null leaves the field
// as it was, and a value of the wrong kind is logged and also changes nothing. This lets a node
// override just some fields of a nested template.
class ReadVisitor : public FieldVisitor {
 public:
  ReadVisitor(const json& obj, BuildContext& ctx, Component* owner, std::vector<GameObject*> roots)
      : obj_(obj), ctx_(ctx), owner_(owner), roots_(std::move(roots)) {}

  // Templates written by hand use 0/1 for flags and true/false for 0/1 integers: both kinds
  // are taken either way.
  void Field(const char* n, bool& v) override {
    if (auto* j = Get(n)) {
      int64_t i = 0;
      if (JsonAs(*j, v)) return;
      // Any integer other than 0 counts as true.
      if (j->is_number_integer() && JsonAs(*j, i)) v = i != 0;
      else Bad(n, JsonKindName(&v));
    }
  }
  void Field(const char* n, int& v) override {
    if (auto* j = Get(n)) {
      if (j->is_boolean()) v = j->get<bool>() ? 1 : 0;
      else if (!JsonAs(*j, v)) Bad(n, JsonKindName(&v));
    }
  }
  void Field(const char* n, float& v) override { Scalar(n, v); }
  void Field(const char* n, double& v) override { Scalar(n, v); }
  void Field(const char* n, std::string& v) override { Scalar(n, v); }
  void Field(const char* n, glm::vec2& v) override { Vec(n, &v[0], 2); }
  void Field(const char* n, glm::vec3& v) override { Vec(n, &v[0], 3); }
  void Field(const char* n, glm::vec4& v) override {
    if (auto* j = Get(n)) {
      // Three numbers make an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
      if (j->is_array() && j->size() == 3 && ReadVec(*j, &v[0], 3)) v.a = 1.0f;
      else if (!ReadVec(*j, &v[0], 4)) Bad(n, "a colour [r,g,b(,a)]");
    }
  }
  void Field(const char* n, std::vector<int>& v) override { List(n, v); }
  void Field(const char* n, std::vector<float>& v) override { List(n, v); }
  void Field(const char* n, std::vector<std::string>& v) override { List(n, v); }
  void Field(const char* n, json& v) override {
    if (auto* j = Get(n)) v = *j;
  }
  void Field(const char* n, RefBase& ref) override {
    if (auto* j = Get(n)) Defer(ref, *j);
  }
  void Field(const char* n, std::vector<ObjectRef>& refs) override {
    auto* j = Get(n);
    if (!j) return;
    if (!j->is_array()) return Bad(n, "a list of paths");
    refs.clear();
    // The list gets its final size before the loop, because Defer stores the address of each
    // element. Growing it later would move the elements and leave those addresses dangling until
    // ResolveRefs used them.
    refs.resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) Defer(refs[i], (*j)[i]);
  }

 private:
  const json* Get(const char* n) {
    auto it = obj_.find(n);
    return it == obj_.end() || it->is_null() ? nullptr : &*it;
  }
  void Bad(const char* n, const char* want) {
    log::Error("TEMPLATE: {}: field {}.{} is not {}; default kept", ctx_.source, owner_->TypeName(), n, want);
  }
  template <class T>
  void Scalar(const char* n, T& v) {
    if (auto* j = Get(n); j && !JsonAs(*j, v)) Bad(n, JsonKindName(&v));
  }
  void Vec(const char* n, float* out, int k) {
    if (auto* j = Get(n); j && !ReadVec(*j, out, k)) Bad(n, "a vector");
  }
  template <class T>
  void List(const char* n, std::vector<T>& v) {
    auto* j = Get(n);
    if (!j) return;
    if (!j->is_array()) return Bad(n, "a list");
    if (!JsonAs(*j, v)) Bad(n, "a list of the right kind");
  }
  // Queues the reference with its context. The roots are kept as handles because an object may be
  // gone by the time of resolution, and source is copied because ctx.source changes as the build
  // moves between templates.
  void Defer(RefBase& ref, const json& value) {
    PendingRef p{&ref, owner_, value, {}, ctx_.source};
    for (auto* r : roots_) p.roots.emplace_back(r);
    ctx_.refs.push_back(std::move(p));
  }

  const json& obj_;
  BuildContext& ctx_;
  Component* owner_;
  std::vector<GameObject*> roots_;
};

// Counterpart of ReadVisitor: writes each field under its own name in a form that ReadVisitor
// reads back. References become paths relative to root where possible.
class WriteVisitor : public FieldVisitor {
 public:
  WriteVisitor(json& out, GameObject* root) : out_(out), root_(root) {}
  void Field(const char* n, bool& v) override { out_[n] = v; }
  void Field(const char* n, int& v) override { out_[n] = v; }
  void Field(const char* n, float& v) override { out_[n] = v; }
  void Field(const char* n, double& v) override { out_[n] = v; }
  void Field(const char* n, std::string& v) override { out_[n] = v; }
  void Field(const char* n, glm::vec2& v) override { out_[n] = {v.x, v.y}; }
  void Field(const char* n, glm::vec3& v) override { out_[n] = {v.x, v.y, v.z}; }
  void Field(const char* n, glm::vec4& v) override { out_[n] = {v.x, v.y, v.z, v.w}; }
  void Field(const char* n, std::vector<int>& v) override { out_[n] = v; }
  void Field(const char* n, std::vector<float>& v) override { out_[n] = v; }
  void Field(const char* n, std::vector<std::string>& v) override { out_[n] = v; }
  void Field(const char* n, json& v) override { out_[n] = v; }
  void Field(const char* n, RefBase& ref) override { out_[n] = RefValue(ref.Target()); }
  void Field(const char* n, std::vector<ObjectRef>& refs) override {
    json a = json::array();
    for (auto& r : refs) a.push_back(RefValue(r.Target()));
    out_[n] = a;
  }

 private:
  // Describes a target by sibling positions, which stay distinct even when siblings share a name.
  // For child 0 of the root's child 2, the walk upwards builds "#0", then "#2/#0", and stops at
  // the root.
  json RefValue(GameObject* target) const {
    if (!target) return nullptr;
    std::string path;
    for (GameObject* g = target; g; g = g->GetParent()) {
      if (g == root_) return path;
      std::string seg = "#" + std::to_string(g->SiblingIndex());
      path = path.empty() ? seg : seg + "/" + path;
    }
    // The walk ended without meeting root, so the target lies outside the copied tree. Its object
    // id is written, and the copy refers to that same outside object.
    return json{{"$id", target->Id().Packed()}};
  }
  json& out_;
  GameObject* root_;
};

// Tries the forms in turn: an object id, a path from the top with a leading slash, then a path
// within the reference roots. With one root the path is relative to it; with several, the first
// segment names the root.
GameObject* ResolvePath(const json& v, const std::vector<Handle<GameObject>>& roots) {
  if (v.is_object() && v.contains("$id") && v["$id"].is_number_unsigned()) {
    return dynamic_cast<GameObject*>(Object::Find(ObjectId::FromPacked(v["$id"].get<uint64_t>())));
  }
  if (!v.is_string()) return nullptr;
  std::string path = v.get<std::string>();
  if (!path.empty() && path[0] == '/') return GameObject::Find(path);
  if (roots.size() == 1) {
    if (GameObject* r = roots[0].Get()) return r->FindChild(path);
    return nullptr;
  }
  // Scene: the first segment names a root.
  for (auto& h : roots) {
    GameObject* r = h.Get();
    if (!r) continue;
    const std::string& n = r->name();
    if (path == n) return r;
    // The character after the name must be a slash: for "Canvas/Menu" the root "Canvas" matches
    // and "Can" does not. If the child is not found, the loop goes on, as another root may have
    // the same name.
    if (path.size() > n.size() && path.compare(0, n.size(), n) == 0 && path[n.size()] == '/')
      if (GameObject* g = r->FindChild(std::string_view(path).substr(n.size() + 1))) return g;
  }
  return nullptr;
}

void ApplyNode(const json& node, GameObject* go, BuildContext& ctx, std::vector<GameObject*> refRoots);

std::string NodeName(const json& node, const std::string& source) {
  std::string name = "GameObject";
  auto n = node.find("name");
  if (n != node.end() && !JsonAs(*n, name))
    log::Error("TEMPLATE: {}: a node's name is not a text; \"{}\" kept", source, name);
  return name;
}

// Builds one node and its subtree. A node that names a template first gets that template's object,
// and its own values are then applied on top. If the nested template cannot be loaded, a plain
// object takes its place, so the node's own components and children are still built.
GameObject* BuildNode(const json& node, GameObject* parent, BuildContext& ctx, Scene* scene,
                      std::vector<GameObject*> refRoots) {
  if (!node.is_object()) {
    log::Error("TEMPLATE: {}: a node is not a JSON object; skipped", ctx.source);
    return nullptr;
  }
  GameObject* go = nullptr;
  if (auto t = node.find("template"); t != node.end() && t->is_string()) {
    // Stops templates that contain themselves, directly or in a circle, from recursing without
    // end.
    if (++ctx.depth > 16) {
      log::Error("TEMPLATE: {}: templates nest too deep at {}", ctx.source, t->get<std::string>());
      --ctx.depth;
      return nullptr;
    }
    auto inner = Resources::LoadTemplate(t->get<std::string>());
    if (!inner) {
      log::Error("TEMPLATE: {}: cannot load nested template \"{}\"", ctx.source, t->get<std::string>());
    } else {
      std::string outer = ctx.source;
      ctx.source = t->get<std::string>();
      // Passing no reference roots makes the nested template's top object its own root, so paths
      // inside the template do not depend on where it is placed.
      go = BuildNode(*inner, parent, ctx, scene, {});
      ctx.source = outer;
    }
    --ctx.depth;
  }
  if (!go) {
    std::string name = NodeName(node, ctx.source);
    if (parent) {
      go = GameObject::Create(name, parent);
    } else {
      // An object without a parent goes into the active scene, so the wanted scene is made active
      // just for the creation.
      Scene* prev = World::ActiveScene();
      if (scene) World::SetActiveScene(scene);
      go = GameObject::Create(name, nullptr);
      World::SetActiveScene(prev);
    }
  }
  // Only the top node of a template arrives without roots. It becomes the root, and its
  // descendants receive it through ApplyNode.
  if (refRoots.empty()) refRoots.push_back(go);
  ApplyNode(node, go, ctx, refRoots);
  return go;
}

// Applies the keys that are present and leaves everything else alone, which is what makes
// overrides on a nested template work. Parts run in the order name to scale, components, then
// children.
void ApplyNode(const json& node, GameObject* go, BuildContext& ctx, std::vector<GameObject*> refRoots) {
  if (auto n = node.find("name"); n != node.end() && n->is_string()) go->SetName(n->get<std::string>());
  if (auto a = node.find("active"); a != node.end() && a->is_boolean()) go->SetActive(a->get<bool>());
  if (auto t = node.find("tag"); t != node.end() && t->is_string()) go->SetTag(t->get<std::string>());
  if (auto l = node.find("layer"); l != node.end()) {
    int layer = 0;
    if (l->is_number_integer()) {
      // JsonAs is tested first, so a number that does not fit an int is reported like one out of
      // range.
      if (JsonAs(*l, layer) && layer >= 0 && layer < 32) go->SetLayer(layer);
      else log::Error("TEMPLATE: {}: layer {} is not 0..31", ctx.source, l->dump());
    } else if (l->is_string()) {
      layer = Layers::NameToLayer(l->get<std::string>());
      if (layer < 0) log::Error("TEMPLATE: {}: unknown layer \"{}\"", ctx.source, l->get<std::string>());
      else go->SetLayer(layer);
    }
  }
  float v[3];
  if (auto p = node.find("position"); p != node.end() && ReadVec(*p, v, 3)) go->transform().localPosition = {v[0], v[1], v[2]};
  if (auto r = node.find("rotation"); r != node.end() && ReadVec(*r, v, 3)) go->transform().SetLocalEulerAngles({v[0], v[1], v[2]});
  if (auto s = node.find("scale"); s != node.end() && ReadVec(*s, v, 3)) go->transform().localScale = {v[0], v[1], v[2]};

  if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
    for (const json& cj : *comps) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        log::Error("TEMPLATE: {}: component without a type on {}; skipped", ctx.source, go->name());
        continue;
      }
      std::string type = cj["type"].get<std::string>();
      // A node built from a nested template may already carry this type: update it.
      Component* c = nullptr;
      // If several components have this type, the last one is updated. A type the object does not
      // carry yet is added below.
      if (node.contains("template"))
        for (auto& existing : go->Components())
          if (existing->TypeName() == type) c = existing.get();
      if (!c) {
        auto made = ComponentRegistry::Create(type);
        if (!made) {
          log::Error("TEMPLATE: {}: unknown component type \"{}\" on {}; skipped", ctx.source, type, go->name());
          continue;
        }
        c = go->AddComponent(std::move(made));
      }
      if (auto e = cj.find("enabled"); e != cj.end() && e->is_boolean()) c->SetEnabled(e->get<bool>());
      ReadVisitor rv(cj, ctx, c, refRoots);
      c->VisitFields(rv);
    }
  }
  if (auto ch = node.find("children"); ch != node.end() && ch->is_array()) {
    // Children share the reference roots of this node, so paths anywhere in the tree start from
    // the same top object.
    for (const json& cn : *ch) BuildNode(cn, go, ctx, nullptr, refRoots);
  }
}

void ResolveRefs(BuildContext& ctx) {
  for (auto& p : ctx.refs) {
    // Once the owner is gone, p.ref points into freed memory and must not be touched.
    if (!p.owner.Get()) continue;
    GameObject* target = ResolvePath(p.value, p.roots);
    if (!target && !(p.value.is_string() && p.value.get<std::string>().empty() == false && false)) {
      // A null value is a deliberately empty reference, such as an unset entry in a copied list,
      // and gives no warning.
      if (!p.value.is_null())
        log::Warn("TEMPLATE: {}: reference {} on {} names nothing", p.source, p.value.dump(),
                  p.owner->TypeName());
    }
    p.ref->Bind(target);
  }
}

}  // namespace

// Waking is suspended by a counter, not a flag, so a Build that runs inside another one does not
// wake its tree while the outer one is still at work.
GameObject* TemplateBuilder::Build(const json& node, GameObject* parent, const std::string& source) {
  BuildContext ctx{source, {}, {}, 0};
  ++World::WakeSuspended();
  GameObject* root = BuildNode(node, parent, ctx, nullptr, {});
  ResolveRefs(ctx);
  --World::WakeSuspended();
  if (!root) return nullptr;
  // Waking runs component code that may destroy the root; the handle then yields null instead of a
  // dangling pointer.
  Handle<GameObject> h(root);
  if (World::WakeSuspended() == 0) World::WakeTree(root);
  return h.Get();
}

// Works in two passes: the first creates every root, the second applies the nodes with all roots
// as reference context.
bool TemplateBuilder::BuildScene(const json& sceneJson, Scene& scene, const std::string& source) {
  if (!sceneJson.is_object() || !sceneJson.contains("roots") || !sceneJson["roots"].is_array()) {
    log::Error("TEMPLATE: scene {} has no \"roots\" list; loaded empty", source);
    return false;
  }
  BuildContext ctx{source, {}, {}, 0};
  ++World::WakeSuspended();
  // Build all roots first so references may cross between them.
  std::vector<GameObject*> roots;
  const json& list = sceneJson["roots"];
  Scene* prev = World::ActiveScene();
  World::SetActiveScene(&scene);
  for (const json& n : list) {
    if (!n.is_object()) continue;
    GameObject* root = nullptr;
    // A root may be an instance of another template; this node's values then apply on top.
    if (auto t = n.find("template"); t != n.end() && t->is_string()) {
      if (auto inner = Resources::LoadTemplate(t->get<std::string>())) {
        std::string outer = ctx.source;
        ctx.source = t->get<std::string>();
        root = BuildNode(*inner, nullptr, ctx, &scene, {});
        ctx.source = outer;
      } else {
        log::Error("TEMPLATE: {}: cannot load nested template \"{}\"", source, t->get<std::string>());
      }
    }
    // Reached when the node names no template or its template failed to load, so each object node
    // still has exactly one entry in roots.
    if (!root) root = GameObject::Create(NodeName(n, source), nullptr);
    roots.push_back(root);
  }
  World::SetActiveScene(prev);
  size_t k = 0;
  for (const json& n : list) {
    // Must skip the same entries as the first loop, or k would pair nodes with the wrong roots.
    if (!n.is_object()) continue;
    ApplyNode(n, roots[k++], ctx, roots);
  }
  ResolveRefs(ctx);
  --World::WakeSuspended();
  // Waking one root may destroy another, so each is looked up again through its handle before its
  // turn.
  std::vector<Handle<GameObject>> hs(roots.begin(), roots.end());
  for (auto& h : hs)
    if (GameObject* g = h.Get()) World::WakeTree(g);
  return true;
}

// Writes the keys that ApplyNode reads, so Build can recreate the tree. Nested templates are not
// restored as such: their objects are written out in full.
json TemplateBuilder::Serialize(GameObject* root) {
  std::function<json(GameObject*)> write = [&](GameObject* g) {
    json n;
    n["name"] = g->name();
    n["active"] = g->activeSelf();
    n["tag"] = g->tag();
    n["layer"] = g->layer();
    auto& t = g->transform();
    n["position"] = {t.localPosition.x, t.localPosition.y, t.localPosition.z};
    glm::vec3 e = t.localEulerAngles();
    n["rotation"] = {e.x, e.y, e.z};
    n["scale"] = {t.localScale.x, t.localScale.y, t.localScale.z};
    json comps = json::array();
    for (auto& c : g->Components()) {
      const std::string& type = c->TypeName();
      // Without a type name the registry could not create the component again, so it is left out
      // of the copy.
      if (type.empty()) {
        log::Warn("TEMPLATE: cannot copy an unregistered component on {}", g->name());
        continue;
      }
      json cj;
      cj["type"] = type;
      cj["enabled"] = c->enabled();
      WriteVisitor wv(cj, root);
      c->VisitFields(wv);
      comps.push_back(cj);
    }
    n["components"] = comps;
    json ch = json::array();
    // Children keep their order, on which the "#n" paths from WriteVisitor rely.
    for (int i = 0; i < g->ChildCount(); ++i) ch.push_back(write(g->GetChild(i)));
    n["children"] = ch;
    return n;
  };
  return write(root);
}

GameObject* Instantiate(GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  json copy = TemplateBuilder::Serialize(original);
  // With no parent given, the copy goes to the top of the original's scene, which may differ from
  // the active one.
  if (!parent && original->scene()) {
    Scene* prev = World::ActiveScene();
    World::SetActiveScene(original->scene());
    GameObject* g = TemplateBuilder::Build(copy, nullptr, original->name());
    World::SetActiveScene(prev);
    return g;
  }
  return TemplateBuilder::Build(copy, parent, original->name());
}

}  // namespace engine
