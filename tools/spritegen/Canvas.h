#pragma once
// A tiny anti-aliased vector painter for the generated sprites: signed-distance shapes filled
// with gradients, outlines and soft shadows, composited in premultiplied RGBA.
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace spritegen {

using Sdf = std::function<float(glm::vec2)>;  // negative inside, in pixels
using Paint = std::function<glm::vec4(glm::vec2)>;

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h, glm::vec4(0)) {}
  int width() const { return w_; }
  int height() const { return h_; }
  // Fills the shape (coverage from its distance, 1 px ramp) with the paint.
  void Fill(const Sdf& shape, const Paint& paint, float softness = 1.0f);
  void Fill(const Sdf& shape, glm::vec4 color, float softness = 1.0f) {
    Fill(shape, [color](glm::vec2) { return color; }, softness);
  }
  // Shape with a darker rim, an inner gradient and a gloss band: the house style.
  void Candy(const Sdf& shape, glm::vec4 top, glm::vec4 bottom, glm::vec4 rim, float rimWidth, float y0, float y1,
             bool gloss = true);
  void Shadow(const Sdf& shape, glm::vec2 offset, float blur, float alpha);
  bool SavePng(const std::string& file) const;

 private:
  int w_, h_;
  std::vector<glm::vec4> px_;  // premultiplied
};

// Shapes (image space: x right, y down).
float RoundRect(glm::vec2 p, glm::vec2 center, glm::vec2 half, float r);
float Circle(glm::vec2 p, glm::vec2 c, float r);
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& pts);
std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer, float inner, int points, float rotation = 0);
std::vector<glm::vec2> HeartPoints(glm::vec2 c, float size);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Offset(Sdf a, float by);
Paint VGradient(glm::vec4 top, glm::vec4 bottom, float y0, float y1);
glm::vec4 Hex(unsigned rgb, float a = 1.0f);
glm::vec4 Darker(glm::vec4 c, float k);
glm::vec4 Lighter(glm::vec4 c, float k);

}  // namespace spritegen
