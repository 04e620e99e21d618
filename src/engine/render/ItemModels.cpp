/*
 * Describes and generates the item meshes from a table of shape families, each a name with a
 * builder that takes a segment count. An item id is the family's index times kVariants plus the
 * variant, so the table's order fixes ids and colours. Build splits a model name back into family
 * and variant and runs MakeVariant twice, finely for drawing and coarsely for the hull. Both
 * tables handed out are made on first use and then kept.
 */
#include "engine/render/ItemModels.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

#include "engine/render/ShapeGen.h"

namespace engine {

using namespace shapegen;

namespace {

using Builder = std::function<Mesh(int seg)>;

std::vector<glm::vec2> Cross2D() {
  float a = 0.17f, b = 0.5f;
  return {{a, b}, {-a, b}, {-a, a}, {-b, a}, {-b, -a}, {-a, -a}, {-a, -b}, {a, -b}, {a, -a}, {b, -a}, {b, a}, {a, a}};
}

// Radius of the drop at height t, from 0 at the bottom to 1 at the top. The sine closes both ends,
// the power thins the upper part, and the small constant keeps the tips from reaching radius 0. At
// t = 0.5 it gives about 0.33.
float DropR(float t) { return 0.5f * std::sin(3.14159265f * t) * std::pow(1.0f - t, 0.6f) + 0.0001f; }
float DropY(float t) { return -0.5f + t; }

struct Family {
  const char* name;
  Builder build;
};

// Must hold at least kFamilies rows, since Catalog indexes it without a check. Inserting or moving
// a row renumbers the items after it. Builders that ignore their argument give the same shape for
// drawing and for the hull.
const std::vector<Family>& FamilyTable() {
  static const std::vector<Family> f = {
      {"sphere", [](int s) { return Sphere(0.5f, s); }},
      {"box", [](int) { return Box(glm::vec3(1.0f)); }},
      {"roundbox", [](int s) { return RoundedBox(glm::vec3(1.0f, 0.75f, 1.0f), 0.22f, s); }},
      {"cylinder", [](int s) { return Cylinder(0.5f, 0.8f, s); }},
      {"cone", [](int s) { return Cone(0.5f, 1.0f, s); }},
      {"capsule", [](int s) { return Capsule(0.3f, 1.0f, s); }},
      {"torus", [](int s) { return Torus(0.34f, 0.16f, s); }},
      {"pyramid",
       [](int) {
         return Polyhedron({{-0.5f, -0.4f, -0.5f}, {0.5f, -0.4f, -0.5f}, {0.5f, -0.4f, 0.5f}, {-0.5f, -0.4f, 0.5f},
                            {0, 0.5f, 0}},
                           {{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}});
       }},
      {"gem",
       [](int) {
         return Polyhedron({{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.6f, 0}, {0, -0.6f, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}},
                           {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 3, 4}, {4, 3, 1}, {1, 3, 5}, {5, 3, 0}});
       }},
      {"star", [](int) { return Prism(StarOutline(5, 0.5f, 0.22f), 0.3f); }},
      {"heart", [](int s) { return Prism(HeartOutline(s), 0.3f); }},
      {"ring",
       [](int s) {
         // Each corner appears twice, at the same place with two different normals, so the edges
         // shade sharp instead of rounded.
         return Lathe({{0.3f, -0.12f, {0, -1}}, {0.5f, -0.12f, {0, -1}}, {0.5f, -0.12f, {1, 0}}, {0.5f, 0.12f, {1, 0}},
                       {0.5f, 0.12f, {0, 1}}, {0.3f, 0.12f, {0, 1}}, {0.3f, 0.12f, {-1, 0}}, {0.3f, -0.12f, {-1, 0}}},
                      s);
       }},
      {"hexagon", [](int) { return Prism(RegularPolygon(6, 0.5f), 0.4f); }},
      {"cross", [](int) { return Prism(Cross2D(), 0.35f); }},
      {"moon", [](int s) { return Prism(CrescentOutline(s), 0.3f); }},
      {"triangle", [](int) { return Prism(RegularPolygon(3, 0.55f, 3.14159265f / 2), 0.4f); }},
      {"bolt",
       [](int) {
         return Prism({{0.12f, 0.5f}, {-0.3f, -0.02f}, {-0.02f, -0.02f}, {-0.16f, -0.5f}, {0.3f, 0.08f}, {0.03f, 0.08f}},
                      0.3f);
       }},
      {"drop", [](int s) { return Lathe(Curve(std::max(s / 2, 6), DropR, DropY), s); }},
      {"diamond",
       [](int) {
         // The 8 segments are fixed whatever detail is asked for, so the drawn stone and its hull
         // have the same facets.
         return Lathe({{0, 0.22f, {0, 1}}, {0.3f, 0.22f, {0, 1}}, {0.3f, 0.22f, {0.6f, 0.8f}}, {0.5f, 0.05f, {0.6f, 0.8f}},
                       {0.5f, 0.05f, {0.7f, -0.7f}}, {0.0001f, -0.5f, {0.7f, -0.7f}}},
                      8, true);
       }},
      {"arrow",
       [](int) {
         return Prism({{0, 0.5f}, {0.42f, 0.08f}, {0.15f, 0.08f}, {0.15f, -0.5f}, {-0.15f, -0.5f}, {-0.15f, 0.08f},
                       {-0.42f, 0.08f}},
                      0.3f);
       }},
      {"clover", [](int s) { return Prism(FlowerOutline(3, 0.5f, 0.55f, s), 0.3f); }},
      {"flower", [](int s) { return Prism(FlowerOutline(6, 0.5f, 0.3f, s), 0.3f); }},
      {"gear", [](int) { return Prism(GearOutline(8, 0.5f, 0.37f), 0.35f); }},
      {"mushroom",
       [](int s) {
         std::vector<ProfilePoint> p = {{0.0001f, -0.5f, {0, -1}}, {0.16f, -0.5f, {0, -1}}, {0.16f, -0.5f, {1, 0}},
                                        {0.16f, 0.0f, {1, 0}}, {0.16f, 0.0f, {0, -1}}, {0.5f, 0.0f, {0, -1}}};
         // The cap is a quarter ellipse from the rim up to the top, 0.5 wide and 0.38 high. 32
         // segments give 10 steps along it, 10 segments give 3.
         int n = std::max(s / 3, 3);
         for (int i = 0; i <= n; ++i) {
           float a = 1.5707963f * i / n;
           // An ellipse's normal is not its radius direction: each component is divided by its
           // half axis, which tilts it towards the flatter side.
           p.push_back({0.5f * std::cos(a), 0.38f * std::sin(a), glm::normalize(glm::vec2(std::cos(a) / 0.5f, std::sin(a) / 0.38f))});
         }
         return Lathe(p, s);
       }},
  };
  return f;
}

// Twelve colours far apart in hue and brightness.
const glm::vec4 kPalette[12] = {
    {0.91f, 0.24f, 0.21f, 1}, {0.98f, 0.56f, 0.14f, 1}, {0.98f, 0.85f, 0.20f, 1}, {0.58f, 0.84f, 0.22f, 1},
    {0.18f, 0.65f, 0.33f, 1}, {0.10f, 0.66f, 0.64f, 1}, {0.33f, 0.72f, 0.96f, 1}, {0.22f, 0.38f, 0.88f, 1},
    {0.58f, 0.33f, 0.86f, 1}, {0.97f, 0.47f, 0.72f, 1}, {0.62f, 0.40f, 0.25f, 1}, {0.94f, 0.93f, 0.89f, 1},
};

Mesh MakeVariant(const Family& f, int variant, int seg) {
  Mesh base = f.build(seg);
  // Brought to a common size first, so that the fixed knob radius and twin offsets below suit each
  // family.
  Normalize(base);
  Mesh out;
  switch (variant) {
    // Build normalises the result again, so 1.7 sets the proportions and not the final length.
    case 1: out.Append(base, glm::scale(glm::mat4(1.0f), glm::vec3(1.7f, 1.0f, 1.0f))); break;
    case 2: {
      out = base;
      Mesh knob = Sphere(0.17f, std::max(seg / 2, 6));
      // Knobs are centred on the top and bottom bounds, so half of each stands out. On a shape 1
      // high the total becomes 1.34.
      out.Append(knob, glm::translate(glm::mat4(1.0f), glm::vec3(0, base.boundsMax.y, 0)));
      out.Append(knob, glm::translate(glm::mat4(1.0f), glm::vec3(0, base.boundsMin.y, 0)));
      break;
    }
    case 3: {
      glm::mat4 s = glm::scale(glm::mat4(1.0f), glm::vec3(0.62f));
      out.Append(base, glm::translate(glm::mat4(1.0f), glm::vec3(-0.27f, 0, 0)) * s);
      // The matrices apply from right to left: shrink, turn, then shift. The centres end up 0.54
      // apart while a full-width shape is still 0.62 wide, so the two copies run into each other
      // and read as one item.
      out.Append(base, glm::translate(glm::mat4(1.0f), glm::vec3(0.27f, 0, 0)) *
                           glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0, 1, 0)) * s);
      break;
    }
    default: out = base; break;
  }
  return out;
}

}  // namespace

const std::vector<std::string>& ItemModels::Families() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (auto& f : FamilyTable()) n.push_back(f.name);
    return n;
  }();
  return names;
}

const std::vector<ItemModelInfo>& ItemModels::Catalog() {
  static const std::vector<ItemModelInfo> cat = [] {
    std::vector<ItemModelInfo> c;
    const auto& fams = FamilyTable();
    for (int id = 0; id < kCount; ++id) {
      int f = id / kVariants, v = id % kVariants;
      ItemModelInfo info;
      info.id = id;
      info.family = fams[f].name;
      info.variant = v;
      info.model = info.family + "_" + std::to_string(v);
      // Variants of a family sit three places apart and so get four different colours. As 5 and 12
      // share no factor, twelve families in a row start on different colours. For "star_2", f = 9
      // and v = 2 give 51 % 12 = 3.
      info.color = kPalette[(f * 5 + v * 3) % 12];
      // Simple colliders fit only the plain variant, since stretching, knobs and twins change the
      // outline. The sizes set below repeat the numbers in the family's builder and must change
      // with them; the others rely on the struct's defaults.
      info.collider = "hull";
      if (v == 0 && info.family == "sphere") info.collider = "sphere";
      if (v == 0 && info.family == "box") info.collider = "box";
      if (v == 0 && info.family == "cylinder") {
        info.collider = "cylinder";
        info.height = 0.8f;
      }
      if (v == 0 && info.family == "capsule") {
        info.collider = "capsule";
        info.radius = 0.3f;
      }
      c.push_back(info);
    }
    return c;
  }();
  return cat;
}

bool ItemModels::Build(const std::string& name, Mesh& render, Mesh& hull) {
  auto us = name.rfind('_');
  // The name must end in an underscore and a single character: "heart_3" passes, "heart_12" does
  // not. The range check below then turns away "heart_7" and letters.
  if (us == std::string::npos || us + 2 != name.size()) return false;
  int variant = name.back() - '0';
  if (variant < 0 || variant >= kVariants) return false;
  std::string fam = name.substr(0, us);
  for (auto& f : FamilyTable()) {
    if (fam != f.name) continue;
    render = MakeVariant(f, variant, 32);
    // The hull gets the drawn mesh's transform. Normalised by its own coarser bounds, it would end
    // up slightly larger or shifted against what is seen.
    glm::mat4 t = Normalize(render);
    hull = MakeVariant(f, variant, 10);
    hull.Transform(t);
    return true;
  }
  // An unknown family leaves both output meshes untouched.
  return false;
}

}  // namespace engine
