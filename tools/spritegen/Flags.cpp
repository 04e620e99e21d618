// 50 invented country flags and 50 team icons: varied patterns and emblems from a fixed
// palette, the same on every build.
#include <cmath>

#include "Icons.h"

namespace spritegen {

namespace {
// Pick's result is taken modulo the palette's length, so adding, removing or reordering entries
// recolours existing designs.
const unsigned kPalette[] = {0xE53935, 0x1E88E5, 0xFDD835, 0x43A047, 0xFFFFFF, 0x212121, 0xFB8C00, 0x8E24AA,
                             0x00ACC1, 0xD81B60, 0x6D4C41, 0x3949AB};
constexpr int kColors = sizeof(kPalette) / sizeof(kPalette[0]);

unsigned Pick(unsigned& seed) {
  // A linear congruential step: unsigned overflow wraps by definition, and upper bits are returned
  // because the low ones repeat quickly.
  seed = seed * 1103515245u + 12345u;
  return (seed >> 16) & 0x7fff;
}

// Three different colours for one design.
void Colors(int n, glm::vec4 out[3]) {
  // The seed depends on n alone, so a number gets the same colours on each run. The loops below
  // redraw until the three indices differ.
  unsigned seed = 977u * unsigned(n) + 31u;
  int a = int(Pick(seed) % kColors), b, c;
  do b = int(Pick(seed) % kColors); while (b == a);
  do c = int(Pick(seed) % kColors); while (c == a || c == b);
  out[0] = Hex(kPalette[a]);
  out[1] = Hex(kPalette[b]);
  out[2] = Hex(kPalette[c]);
}

void Flag(Canvas& cv, int n) {
  glm::vec4 col[3];
  Colors(n, col);
  const float W = 96, H = 64;
  auto field = [](glm::vec2 p) { return RoundRect(p, {48, 32}, {46, 30}, 6); };
  int pattern = (n - 1) % 6;
  // The emblem changes every six flags: n = 8 gives pattern 1 and emblem 1. Layouts repeat after
  // 18, so flags 1 and 19 can differ only in colour.
  int emblem = ((n - 1) / 6) % 3;
  cv.Fill(field, [&](glm::vec2 p) {
    switch (pattern) {
      case 0: return p.y < H / 3 ? col[0] : p.y < 2 * H / 3 ? col[1] : col[2];   // horizontal bands
      case 1: return p.x < W / 3 ? col[0] : p.x < 2 * W / 3 ? col[1] : col[2];   // vertical bands
      case 2: return p.y < H / 2 ? col[0] : col[1];                              // two bands
      case 3: return (std::fabs(p.x - 34) < 7 || std::fabs(p.y - 32) < 7) ? col[1] : col[0];  // cross
      case 4: return p.x * H / W < p.y ? col[0] : col[1];                       // diagonal
      default: return p.x < 30 ? col[2] : (p.y < H / 2 ? col[0] : col[1]);      // hoist and bands
    }
  });
  // Emblem 0 draws nothing, and the disc is left out on the cross. The cross itself uses only the
  // first two colours, so its star can take the third.
  glm::vec4 ec = pattern == 3 ? col[2] : (emblem == 2 ? Hex(0xFFFFFF) : col[2]);
  if (emblem == 1) {
    auto st = StarPoints({48, 32}, 13, 6, 5);
    cv.Fill([st](glm::vec2 p) { return Polygon(p, st); }, ec);
  } else if (emblem == 2 && pattern != 3) {
    cv.Fill([](glm::vec2 p) { return Circle(p, {48, 32}, 10); }, ec);
  }
  // A gloss and a thin rim so flags sit well on any panel.
  cv.Fill([field](glm::vec2 p) { return std::max(field(p), p.y - 20); }, glm::vec4(1, 1, 1, 0.12f));
  // |d + 1| - 1 is negative for d between -2 and 0, which makes a 2 px line just inside the edge.
  cv.Fill([field](glm::vec2 p) { return std::fabs(field(p) + 1) - 1; }, glm::vec4(0, 0, 0, 0.25f));
}

void Team(Canvas& cv, int n) {
  glm::vec4 col[3];
  // Adding 100 gives the teams other seeds than flags 1 to 50.
  Colors(n + 100, col);
  auto shield = [](glm::vec2 p) {
    std::vector<glm::vec2> pts{{20, 20}, {108, 20}, {108, 62}, {64, 116}, {20, 62}};
    // Taking 6 off the distance grows the outline by 6 px and rounds its corners: the top moves
    // from y = 20 to 14, the y0 given to Candy.
    return Polygon(p, pts) - 6;
  };
  cv.Shadow(shield, {0, 4}, 4, 0.35f);
  cv.Candy(shield, Lighter(col[0], 0.2f), col[0], Darker(col[0], 0.35f), 5, 14, 120);
  // Band 0 leaves the shield plain. The other two are inset by 6 px, which keeps them off the 5 px
  // rim.
  int band = (n - 1) % 3;
  if (band == 1)
    cv.Fill([shield](glm::vec2 p) { return std::max(shield(p) + 6, std::fabs(p.y - 52) - 9); }, col[1]);
  else if (band == 2)
    cv.Fill([shield](glm::vec2 p) { return std::max(shield(p) + 6, std::fabs(p.x - 64) - 9); }, col[1]);
  glm::vec4 ec = col[2];
  glm::vec2 c{64, 58};
  // The emblem changes every three teams, so n = 1 to 18 covers each pairing of band and emblem
  // once.
  switch (((n - 1) / 3) % 6) {
    case 0: {
      auto st = StarPoints(c, 24, 11, 5);
      cv.Fill([st](glm::vec2 p) { return Polygon(p, st) - 2; }, ec);
      break;
    }
    case 1: {
      auto h = HeartPoints(c, 26);
      cv.Fill([h](glm::vec2 p) { return Polygon(p, h); }, ec);
      break;
    }
    case 2: {
      std::vector<glm::vec2> bolt{{70, 30}, {48, 62}, {62, 62}, {56, 88}, {80, 52}, {66, 52}};
      cv.Fill([bolt](glm::vec2 p) { return Polygon(p, bolt) - 1; }, ec);
      break;
    }
    case 3: {
      std::vector<glm::vec2> crown{{40, 76}, {40, 42}, {52, 58}, {64, 36}, {76, 58}, {88, 42}, {88, 76}};
      cv.Fill([crown](glm::vec2 p) { return Polygon(p, crown) - 1; }, ec);
      break;
    }
    case 4: {
      std::vector<glm::vec2> gem{{64, 32}, {88, 58}, {64, 86}, {40, 58}};
      cv.Fill([gem](glm::vec2 p) { return Polygon(p, gem) - 1; }, ec);
      break;
    }
    default:
      cv.Fill([c](glm::vec2 p) { return std::fabs(Circle(p, c, 18)) - 6; }, ec);
      break;
  }
}
}  // namespace

void AddFlagsAndTeams(std::vector<SpriteJob>& jobs) {
  for (int n = 1; n <= 50; ++n) {
    // The painters are stored in jobs and outlive the loop variable, so n is captured by value.
    jobs.push_back({"Country/" + std::to_string(n), 96, 64, [n](Canvas& c) { Flag(c, n); }});
    jobs.push_back({"TeamIcon/" + std::to_string(n), 128, 128, [n](Canvas& c) { Team(c, n); }});
  }
}

}  // namespace spritegen
