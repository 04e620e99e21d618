/*
 * Paints signed-distance shapes into a float RGBA buffer and writes it out as an 8-bit PNG. Candy
 * and Shadow both end in Fill, which blends over what is already there, so the order of calls is
 * the order of the layers. Shape functions return a distance that is negative inside, and Union,
 * Subtract and Offset wrap them into new shapes. Paints give straight alpha, the buffer holds
 * premultiplied colour, and SavePng divides the alpha out again.
 */
#include "Canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace spritegen {

void Canvas::Fill(const Sdf& shape, const Paint& paint, float softness) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      glm::vec2 p(x + 0.5f, y + 0.5f);
      float d = shape(p);
      // The ramp is centred on the edge: with softness 1, d = -0.5 gives 1, d = 0 gives 0.5 and d
      // = 0.5 gives 0. Softness is a divisor, so it must be above zero.
      float cov = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
      if (cov <= 0) continue;
      glm::vec4 c = paint(p);
      float a = c.a * cov;
      glm::vec4& dst = px_[size_t(y) * w_ + x];
      dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1 - a);
    }
}

// Blur becomes Fill's ramp width, so a blur of 4 fades from 2 px inside the edge to 2 px outside
// it.
void Canvas::Shadow(const Sdf& shape, glm::vec2 offset, float blur, float alpha) {
  Fill([&](glm::vec2 p) { return shape(p - offset); }, glm::vec4(0.1f, 0.08f, 0.2f, alpha), blur);
}

void Canvas::Candy(const Sdf& shape, glm::vec4 top, glm::vec4 bottom, glm::vec4 rim, float rimWidth, float y0, float y1,
                   bool gloss) {
  Fill(shape, rim);
  Sdf inner = Offset(shape, rimWidth);
  Fill(inner, VGradient(top, bottom, y0 + rimWidth, y1 - rimWidth));
  if (gloss) {
    // A soft highlight over the upper part of the body.
    float mid = y0 + (y1 - y0) * 0.45f;
    // The highlight's alpha reaches zero at mid, so the cut there shows no seam.
    Sdf band = [inner, mid](glm::vec2 p) { return std::max(inner(p) + 2.0f, p.y - mid); };
    Fill(band, [y0, mid](glm::vec2 p) {
      float t = std::clamp((p.y - y0) / std::max(1.0f, mid - y0), 0.0f, 1.0f);
      return glm::vec4(1, 1, 1, 0.35f * (1 - t));
    });
  }
}

bool Canvas::SavePng(const std::string& file) const {
  std::vector<unsigned char> out(size_t(w_) * h_ * 4);
  for (size_t i = 0; i < px_.size(); ++i) {
    glm::vec4 c = px_[i];
    // Alpha zero cannot be divided out, so untouched pixels are saved as transparent white.
    glm::vec3 rgb = c.a > 0 ? glm::vec3(c) / c.a : glm::vec3(1);  // straight alpha in the file
    out[i * 4 + 0] = (unsigned char)std::lround(std::clamp(rgb.r, 0.0f, 1.0f) * 255);
    out[i * 4 + 1] = (unsigned char)std::lround(std::clamp(rgb.g, 0.0f, 1.0f) * 255);
    out[i * 4 + 2] = (unsigned char)std::lround(std::clamp(rgb.b, 0.0f, 1.0f) * 255);
    out[i * 4 + 3] = (unsigned char)std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255);
  }
  return stbi_write_png(file.c_str(), w_, h_, 4, out.data(), w_ * 4) != 0;
}

float RoundRect(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  // The half size includes the corners: the box shrinks by r here, and the final - r grows it back
  // rounded.
  glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float hw) {
  glm::vec2 pa = p - a, ba = b - a;
  // Clamping h gives round ends, and the floor turns a zero-length segment into a circle.
  float h = std::clamp(glm::dot(pa, ba) / std::max(1e-6f, glm::dot(ba, ba)), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - hw;
}

// v must not be empty, and neighbouring points must differ because e's squared length is a
// divisor. Each edge crossing flips s, so the winding does not matter.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    glm::vec2 e = v[j] - v[i], w = p - v[i];
    glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer, float inner, int n, float rot) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < n * 2; ++i) {
    // Minus a quarter turn puts the first point at the top, as y points down.
    float a = rot - 1.5707963f + i * 3.14159265f / n;
    float r = i % 2 ? inner : outer;
    pts.push_back(c + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  return pts;
}

std::vector<glm::vec2> HeartPoints(glm::vec2 c, float size) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 96; ++i) {
    float t = i * 6.2831853f / 96;
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    pts.push_back(c + glm::vec2(x, -y - 2) * (size / 17.5f));
  }
  return pts;
}

Sdf Union(Sdf a, Sdf b) {
  return [a, b](glm::vec2 p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  return [a, b](glm::vec2 p) { return std::max(a(p), -b(p)); };
}
// A positive by shrinks the shape: with by = 5, a point 5 px inside lands on the edge.
Sdf Offset(Sdf a, float by) {
  return [a, by](glm::vec2 p) { return a(p) + by; };
}
Paint VGradient(glm::vec4 top, glm::vec4 bottom, float y0, float y1) {
  return [=](glm::vec2 p) {
    float t = std::clamp((p.y - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f);
    return top + (bottom - top) * t;
  };
}
glm::vec4 Hex(unsigned rgb, float a) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
glm::vec4 Darker(glm::vec4 c, float k) { return {glm::vec3(c) * (1 - k), c.a}; }
glm::vec4 Lighter(glm::vec4 c, float k) { return {glm::vec3(c) + (glm::vec3(1) - glm::vec3(c)) * k, c.a}; }

}  // namespace spritegen
