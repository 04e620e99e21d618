#pragma once
// Procedural solids for models: lathes, prisms from 2D outlines, tori, rounded boxes and
// faceted polyhedra. seg sets the smoothness (collision hulls use a low value).
#include <glm/glm.hpp>

#include <vector>

#include "engine/render/Mesh.h"

namespace engine::shapegen {

// A lathe profile point: radius, height and the outward normal in the (r, y) plane.
struct ProfilePoint {
  float r, y;
  glm::vec2 n;
};
// Consecutive points form bands; repeat a point with a new normal for a hard edge.
Mesh Lathe(const std::vector<ProfilePoint>& profile, int seg, bool flat = false);
// Profile of a smooth curve r(t), y(t) for t in [0,1], normals from the tangent.
std::vector<ProfilePoint> Curve(int n, float (*r)(float), float (*y)(float));

Mesh Sphere(float radius, int seg);
Mesh Cylinder(float radius, float height, int seg);
Mesh Cone(float radius, float height, int seg);
Mesh Capsule(float radius, float height, int seg);
Mesh Torus(float major, float minor, int seg);
Mesh Box(const glm::vec3& size);
Mesh RoundedBox(const glm::vec3& size, float radius, int seg);
// Extrudes a simple polygon (x, z outline, counter-clockwise or not) along y, flat shaded.
Mesh Prism(const std::vector<glm::vec2>& outline, float thickness);
// Flat-shaded solid from convex faces given as vertex loops.
Mesh Polyhedron(const std::vector<glm::vec3>& verts, const std::vector<std::vector<int>>& faces);

// Outlines for prisms.
std::vector<glm::vec2> RegularPolygon(int sides, float radius, float phase = 0);
std::vector<glm::vec2> StarOutline(int points, float outer, float inner);
std::vector<glm::vec2> HeartOutline(int seg);
std::vector<glm::vec2> FlowerOutline(int petals, float radius, float depth, int seg);
std::vector<glm::vec2> GearOutline(int teeth, float outer, float inner);
std::vector<glm::vec2> CrescentOutline(int seg);

// Scales and centres a mesh so its largest extent is 1; returns the transform applied.
glm::mat4 Normalize(Mesh& m);

}  // namespace engine::shapegen
