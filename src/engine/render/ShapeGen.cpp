/*
 * Builds triangle meshes and 2D outlines from a few numbers. Round solids describe a profile of
 * radius, height and normal and hand it to Lathe, which turns it about the y axis. Flat-faced
 * solids emit triangles through Tri: Polyhedron fans out its face loops, and Prism closes an
 * outline with two caps from Triangulate and a wall. RoundedBox fills its own vertex grids. Each
 * solid has its bounds computed before it is returned, and Normalize can then rescale it to unit
 * size.
 */
#include "engine/render/ShapeGen.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::shapegen {

namespace {
constexpr float kPi = glm::pi<float>();

// Adds a triangle with three vertices of its own, so the face normal is not shared with
// neighbours. Seen from the side the normal points to, a, b, c run counter-clockwise. Triangles
// with almost no area are dropped, as they have no usable normal.
void Tri(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  if (len < 1e-12f) return;
  n /= len;
  uint32_t i = uint32_t(m.positions.size());
  for (auto& p : {a, b, c}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
  }
  m.indices.insert(m.indices.end(), {i, i + 1, i + 2});
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Expects a counter-clockwise triangle; a point on an edge counts as inside.
bool InTri(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping for a simple counter-clockwise polygon.
std::vector<int> Triangulate(const std::vector<glm::vec2>& poly) {
  // idx holds the corners still uncut. A square 0,1,2,3 first yields the ear {3,0,1}, and the
  // remaining {1,2,3} is added after the loop.
  std::vector<int> idx(poly.size()), out;
  for (size_t i = 0; i < poly.size(); ++i) idx[i] = int(i);
  int guard = 0;
  while (idx.size() > 3 && guard++ < 10000) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
      // Only a convex corner can be an ear; reflex and straight ones are passed over.
      if (Cross(poly[b] - poly[a], poly[c] - poly[b]) <= 1e-9f) continue;
      bool inside = false;
      for (int k : idx)
        if (k != a && k != b && k != c && InTri(poly[k], poly[a], poly[b], poly[c])) inside = true;
      if (inside) continue;
      out.insert(out.end(), {a, b, c});
      idx.erase(idx.begin() + long(i));
      clipped = true;
      break;
    }
    // When no ear is found, the triangles cut so far are returned and the rest stays uncovered.
    if (!clipped) break;
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}
}  // namespace

// Each segment of a band has four vertices of its own, so a smooth look comes from equal normals
// at equal positions. Faces point outwards when the profile runs upwards along an outer wall.
Mesh Lathe(const std::vector<ProfilePoint>& prof, int seg, bool flat) {
  Mesh m;
  for (size_t i = 0; i + 1 < prof.size(); ++i) {
    const ProfilePoint &p0 = prof[i], &p1 = prof[i + 1];
    if (std::abs(p0.r - p1.r) < 1e-7f && std::abs(p0.y - p1.y) < 1e-7f) continue;  // hard-edge marker
    for (int s = 0; s < seg; ++s) {
      float a0 = 2 * kPi * s / seg, a1 = 2 * kPi * (s + 1) / seg;
      auto P = [](const ProfilePoint& p, float a) { return glm::vec3(p.r * std::cos(a), p.y, p.r * std::sin(a)); };
      auto N = [](const ProfilePoint& p, float a) {
        return glm::normalize(glm::vec3(p.n.x * std::cos(a), p.n.y, p.n.x * std::sin(a)));
      };
      glm::vec3 v00 = P(p0, a0), v01 = P(p0, a1), v10 = P(p1, a0), v11 = P(p1, a1);
      if (flat) {
        Tri(m, v00, v10, v11);
        Tri(m, v00, v11, v01);
        continue;
      }
      uint32_t b = uint32_t(m.positions.size());
      m.positions.insert(m.positions.end(), {v00, v01, v10, v11});
      m.normals.insert(m.normals.end(), {N(p0, a0), N(p0, a1), N(p1, a0), N(p1, a1)});
      // A band that starts or ends on the axis is a fan: skip its degenerate half.
      if (p0.r > 1e-6f) m.indices.insert(m.indices.end(), {b, b + 2, b + 1});
      if (p1.r > 1e-6f) m.indices.insert(m.indices.end(), {b + 1, b + 2, b + 3});
    }
  }
  m.ComputeBounds();
  return m;
}

// Takes n + 1 samples, so n must be at least 1. The tangent is a difference over t ± 0.001,
// clipped to [0,1] and so one-sided at the ends. A curve going straight up gets the normal (1, 0).
std::vector<ProfilePoint> Curve(int n, float (*r)(float), float (*y)(float)) {
  std::vector<ProfilePoint> out;
  for (int i = 0; i <= n; ++i) {
    float t = float(i) / n, e = 1e-3f;
    float ta = std::max(t - e, 0.0f), tb = std::min(t + e, 1.0f);
    glm::vec2 d(r(tb) - r(ta), y(tb) - y(ta));
    glm::vec2 nrm = glm::length(d) > 0 ? glm::normalize(glm::vec2(d.y, -d.x)) : glm::vec2(1, 0);
    out.push_back({r(t), y(t), nrm});
  }
  return out;
}

Mesh Sphere(float radius, int seg) {
  std::vector<ProfilePoint> prof;
  int rings = std::max(seg / 2, 3);
  for (int i = 0; i <= rings; ++i) {
    float a = -kPi / 2 + kPi * i / rings;
    prof.push_back({radius * std::cos(a), radius * std::sin(a), {std::cos(a), std::sin(a)}});
  }
  return Lathe(prof, seg);
}

Mesh Cylinder(float r, float h, int seg) {
  float y = h / 2;
  // Each rim point appears twice, once with the cap's normal and once with the wall's, which keeps
  // the rims sharp.
  return Lathe({{0, -y, {0, -1}}, {r, -y, {0, -1}}, {r, -y, {1, 0}}, {r, y, {1, 0}}, {r, y, {0, 1}}, {0, y, {0, 1}}},
               seg);
}

Mesh Cone(float r, float h, int seg) {
  // Perpendicular to the slope: for r = 3 and h = 4 the side runs along (-3, 4) and n is (0.8,
  // 0.6).
  glm::vec2 n = glm::normalize(glm::vec2(h, r));
  return Lathe({{0, -h / 2, {0, -1}}, {r, -h / 2, {0, -1}}, {r, -h / 2, n}, {0.0001f, h / 2, n}}, seg);
}

Mesh Capsule(float r, float h, int seg) {
  std::vector<ProfilePoint> prof;
  int q = std::max(seg / 4, 2);
  // h includes both caps. With r = 0.5 and h = 2 the cap centres lie at -0.5 and 0.5, and the band
  // between the two equators becomes the straight side.
  float c = h / 2 - r;
  for (int i = 0; i <= q; ++i) {
    float a = -kPi / 2 + (kPi / 2) * i / q;
    prof.push_back({r * std::cos(a), -c + r * std::sin(a), {std::cos(a), std::sin(a)}});
  }
  for (int i = 0; i <= q; ++i) {
    float a = (kPi / 2) * i / q;
    prof.push_back({r * std::cos(a), c + r * std::sin(a), {std::cos(a), std::sin(a)}});
  }
  return Lathe(prof, seg);
}

Mesh Torus(float R, float r, int seg) {
  std::vector<ProfilePoint> prof;
  int n = std::max(seg / 2, 4);
  for (int i = 0; i <= n; ++i) {
    float a = 2 * kPi * i / n;
    prof.push_back({R + r * std::cos(a), r * std::sin(a), {std::cos(a), std::sin(a)}});
  }
  return Lathe(prof, seg);
}

Mesh Polyhedron(const std::vector<glm::vec3>& v, const std::vector<std::vector<int>>& faces) {
  Mesh m;
  // The vertex average serves as an inner point for the winding test below, which suits convex
  // solids.
  glm::vec3 c(0.0f);
  for (auto& p : v) c += p;
  c /= float(v.size());
  for (auto& f : faces)
    for (size_t i = 1; i + 1 < f.size(); ++i) {
      glm::vec3 a = v[f[0]], b = v[f[i]], d = v[f[i + 1]];
      // Wind every face outwards, whatever order the list gives.
      if (glm::dot(glm::cross(b - a, d - a), a - c) < 0) std::swap(b, d);
      Tri(m, a, b, d);
    }
  m.ComputeBounds();
  return m;
}

Mesh Box(const glm::vec3& s) {
  glm::vec3 h = s * 0.5f;
  std::vector<glm::vec3> v;
  // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is (+x, -y, +z).
  for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  return Polyhedron(v, {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}});
}

Mesh RoundedBox(const glm::vec3& size, float radius, int seg) {
  Mesh m;
  // Each face point is clamped to this inner box, then pushed out by radius along the difference,
  // which rounds edges and corners and keeps the middle flat. With size 2 and radius 0.25, inner
  // is 0.75 and the face middle lands at 0.75 + 0.25 = 1.
  glm::vec3 inner = glm::max(size * 0.5f - radius, glm::vec3(0.0f));
  int n = std::max(seg / 2, 4);
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      uint32_t base = uint32_t(m.positions.size());
      for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
          glm::vec3 p(0.0f);
          float u = -1 + 2.0f * i / n, w = -1 + 2.0f * j / n;
          p[axis] = float(sign);
          p[(axis + 1) % 3] = u;
          p[(axis + 2) % 3] = w;
          glm::vec3 full = p * (inner + radius);
          glm::vec3 clamped = glm::clamp(full, -inner, inner);
          glm::vec3 d = full - clamped;
          glm::vec3 nrm = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0.0f);
          nrm = glm::length(nrm) > 0 ? nrm : p;
          m.positions.push_back(clamped + nrm * radius);
          m.normals.push_back(nrm);
        }
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          uint32_t a = base + i * (n + 1) + j, b = a + 1, c = a + (n + 1), d = c + 1;
          m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
  m.ComputeBounds();
  return m;
}

Mesh Prism(const std::vector<glm::vec2>& outlineIn, float t) {
  std::vector<glm::vec2> poly = outlineIn;
  float area = 0;
  // Sums to twice the signed area; negative means clockwise. Triangulate and the wall winding
  // below both need counter-clockwise order.
  for (size_t i = 0; i < poly.size(); ++i) area += Cross(poly[i], poly[(i + 1) % poly.size()]);
  if (area < 0) std::reverse(poly.begin(), poly.end());
  Mesh m;
  float y = t / 2;
  auto tris = Triangulate(poly);
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    glm::vec2 a = poly[tris[i]], b = poly[tris[i + 1]], c = poly[tris[i + 2]];
    // Outline runs counter-clockwise in (x, z), which faces -y; flip for the top.
    Tri(m, {a.x, y, a.y}, {c.x, y, c.y}, {b.x, y, b.y});
    Tri(m, {a.x, -y, a.y}, {b.x, -y, b.y}, {c.x, -y, c.y});
  }
  for (size_t i = 0; i < poly.size(); ++i) {
    glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    glm::vec3 a0(a.x, -y, a.y), a1(a.x, y, a.y), b0(b.x, -y, b.y), b1(b.x, y, b.y);
    Tri(m, a0, a1, b1);
    Tri(m, a0, b1, b0);
  }
  m.ComputeBounds();
  return m;
}

std::vector<glm::vec2> RegularPolygon(int sides, float radius, float phase) {
  std::vector<glm::vec2> o;
  for (int i = 0; i < sides; ++i) {
    float a = phase + 2 * kPi * i / sides;
    o.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return o;
}

std::vector<glm::vec2> StarOutline(int points, float outer, float inner) {
  std::vector<glm::vec2> o;
  for (int i = 0; i < points * 2; ++i) {
    float a = kPi / 2 + kPi * i / points;
    float r = i % 2 ? inner : outer;
    o.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return o;
}

std::vector<glm::vec2> HeartOutline(int seg) {
  std::vector<glm::vec2> o;
  int n = std::max(seg * 2, 16);
  for (int i = 0; i < n; ++i) {
    float t = 2 * kPi * i / n;
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    glm::vec2 p(x / 32.0f, y / 32.0f);
    // The curve slows to a stop at the notch and at the lower tip, where samples can nearly
    // coincide; such repeats are dropped. The points run clockwise, which Prism reverses.
    if (o.empty() || glm::length(p - o.back()) > 1e-3f) o.push_back(p);
  }
  return o;
}

std::vector<glm::vec2> FlowerOutline(int petals, float radius, float depth, int seg) {
  std::vector<glm::vec2> o;
  int n = std::max(seg * 3, petals * 6);
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    // r swings between radius * (1 - depth) in the notches and radius at the tips, with a tip
    // every 2 pi / petals.
    float r = radius * (1 - depth + depth * std::abs(std::cos(petals * a / 2)));
    o.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return o;
}

std::vector<glm::vec2> GearOutline(int teeth, float outer, float inner) {
  std::vector<glm::vec2> o;
  for (int i = 0; i < teeth; ++i) {
    float a = 2 * kPi * i / teeth, step = 2 * kPi / teeth;
    // f is a fraction of the tooth pitch. With 8 teeth the pitch is 45 degrees: the flank rises
    // until 9, the top lasts until 22.5, the flank falls until 31.5 and the root runs on to 45.
    for (auto [f, r] : {std::pair{0.0f, inner}, {0.2f, outer}, {0.5f, outer}, {0.7f, inner}})
      o.push_back({r * std::cos(a + f * step), r * std::sin(a + f * step)});
  }
  return o;
}

std::vector<glm::vec2> CrescentOutline(int seg) {
  std::vector<glm::vec2> o;
  int n = std::max(seg, 10);
  // Outer arc of the big circle, then back along the inner arc of the offset circle.
  for (int i = 0; i <= n; ++i) {
    float a = kPi * 0.2f + kPi * 1.6f * i / n;
    o.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
  }
  // Runs backwards to keep the outline one loop, and leaves out both ends so that the tips are the
  // outer arc's end points.
  for (int i = n - 1; i >= 1; --i) {
    float a = kPi * 0.32f + kPi * 1.36f * i / n;
    o.push_back({0.22f + 0.4f * std::cos(a), 0.4f * std::sin(a)});
  }
  return o;
}

glm::mat4 Normalize(Mesh& m) {
  m.ComputeBounds();
  glm::vec3 ext = m.boundsMax - m.boundsMin;
  // The floor avoids a division by zero for a mesh without extent. A 4 x 2 x 1 box gets s = 0.25.
  float s = 1.0f / std::max({ext.x, ext.y, ext.z, 1e-6f});
  glm::vec3 c = (m.boundsMax + m.boundsMin) * 0.5f;
  // The translation stands on the right and so applies first: the centre moves to the origin
  // before scaling.
  glm::mat4 t = glm::scale(glm::mat4(1.0f), glm::vec3(s)) * glm::translate(glm::mat4(1.0f), -c);
  m.Transform(t);
  return t;
}

}  // namespace engine::shapegen
