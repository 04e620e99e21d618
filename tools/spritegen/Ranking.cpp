// Leaderboard and tournament pieces: list rows (ordinary and the player's own), the three
// medals of the top places, and the neutral flag and team icon shown when a sprite is missing.
#include <cmath>

#include "Icons.h"

namespace spritegen {

namespace {
SpriteJob Row(const std::string& name, unsigned fill, unsigned rim) {
  return {name, 96, 64, [fill, rim](Canvas& c) {
            // The body spans y 4 to 58, so its 18 pixel corners end 22 pixels from the top and 24
            // from the bottom, inside the 26 pixel borders.
            auto body = [](glm::vec2 p) { return RoundRect(p, {48, 31}, {45, 27}, 18); };
            c.Shadow(body, {0, 2}, 3, 0.25f);
            c.Fill(body, Hex(rim));
            c.Fill(Offset(body, 3), VGradient(Lighter(Hex(fill), 0.15f), Hex(fill), 6, 58));
          },
          {26, 26, 26, 26}};
}

// All four colours share one type, so swapped arguments still compile. No border is set, which
// keeps medals out of the manifest.
SpriteJob Medal(const std::string& name, unsigned top, unsigned base, unsigned rimColor, unsigned ribbon) {
  return {name, 128, 128, [=](Canvas& c) {
            // Two ribbon tails behind the disc.
            c.Fill([](glm::vec2 p) { return Polygon(p, {{34, 4}, {58, 4}, {70, 60}, {46, 60}}); }, Hex(ribbon));
            // Mirrors the first tail about x = 64. Where the two overlap, this darker one is drawn
            // later and lies on top.
            c.Fill([](glm::vec2 p) { return Polygon(p, {{70, 4}, {94, 4}, {82, 60}, {58, 60}}); }, Darker(Hex(ribbon), 0.2f));
            auto disc = [](glm::vec2 p) { return Circle(p, {64, 78}, 44); };
            c.Shadow(disc, {0, 3}, 4, 0.3f);
            // The range 34 to 122 is the disc's top and bottom, 78 - 44 and 78 + 44.
            c.Candy(disc, Hex(top), Hex(base), Hex(rimColor), 5, 34, 122);
            // The absolute distance to a circle of radius 31, less 2.5, is negative only between
            // radius 28.5 and 33.5, which gives a ring.
            auto inner = [](glm::vec2 p) { return std::fabs(Circle(p, {64, 78}, 31)) - 2.5f; };
            c.Fill(inner, Hex(rimColor, 0.55f));
            // Built once and captured, so the points are not recomputed on each call of the shape
            // function.
            auto star = StarPoints({64, 79}, 20, 9, 5);
            c.Fill([star](glm::vec2 p) { return Polygon(p, star); }, Lighter(Hex(top), 0.4f));
          }};
}
}  // namespace

void AddRanking(std::vector<SpriteJob>& jobs) {
  jobs.push_back(Row("row_bg", 0xFFF7E8, 0xE2CFAE));
  jobs.push_back(Row("row_bg_self", 0xCDEBFF, 0x3EA6F2));
  jobs.push_back(Medal("medal_1", 0xFFE36E, 0xF5B323, 0xB87A00, 0xE53935));
  jobs.push_back(Medal("medal_2", 0xF2F4F8, 0xB9C0CC, 0x7D8696, 0x3E7BF2));
  jobs.push_back(Medal("medal_3", 0xF3C08E, 0xCD7F32, 0x8A4E17, 0x2E9E55));
  jobs.push_back({"flag_neutral", 96, 64, [](Canvas& c) {
                    auto body = [](glm::vec2 p) { return RoundRect(p, {48, 32}, {44, 28}, 6); };
                    c.Fill(body, Hex(0x8E94A3));
                    c.Fill(Offset(body, 3), Hex(0xDCDFE6));
                  }});
  jobs.push_back({"team_neutral", 128, 128, [](Canvas& c) {
                    auto shield = [](glm::vec2 p) {
                      // The top edge at y 18 and the tip at 114 match the range given to Candy
                      // below; change them together.
                      return Polygon(p, {{20, 18}, {108, 18}, {104, 74}, {64, 114}, {24, 74}});
                    };
                    c.Shadow(shield, {0, 3}, 4, 0.3f);
                    c.Candy(shield, Hex(0xDCDFE6), Hex(0xA7A9B4), Hex(0x6E7283), 4, 18, 114);
                  }});
}

}  // namespace spritegen
