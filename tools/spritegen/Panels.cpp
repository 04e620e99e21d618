// Panels, buttons, bars and other 9-slice pieces.
#include <cmath>

#include "Icons.h"

namespace spritegen {

namespace {
// The colour is captured by value because the job is drawn later, when main calls draw and this
// function's arguments are gone.
SpriteJob Button(const std::string& name, unsigned color) {
  return {name, 112, 112, [color](Canvas& c) {
            glm::vec4 base = Hex(color);
            auto body = [](glm::vec2 p) { return RoundRect(p, {56, 52}, {52, 46}, 30); };
            // Same shape as body but 4 pixels lower: body spans y 10 to 102, this one 14 to 106,
            // so a lip shows along the bottom. That lip is why the bottom border is 48 and the
            // others 44.
            auto under = [](glm::vec2 p) { return RoundRect(p, {56, 60}, {52, 46}, 30); };
            c.Shadow(under, {0, 3}, 4, 0.35f);
            c.Fill(under, Darker(base, 0.35f));
            c.Candy(body, Lighter(base, 0.25f), base, Darker(base, 0.25f), 4, 6, 98);
          },
          {44, 48, 44, 44}};
}
// Radius 16 equals the half height, so the ends are full half circles. Borders of 17 leave 64 - 34
// = 30 columns and 36 - 34 = 2 rows to stretch.
SpriteJob Pill(const std::string& name, unsigned color, bool dark) {
  return {name, 64, 36, [color, dark](Canvas& c) {
            glm::vec4 base = Hex(color);
            auto body = [](glm::vec2 p) { return RoundRect(p, {32, 18}, {30, 16}, 16); };
            if (dark) {
              c.Fill(body, Darker(base, 0.2f));
              // Offset moves the edge 3 pixels inward, so the fill beneath stays visible as a rim.
              c.Fill(Offset(body, 3), VGradient(Darker(base, 0.35f), base, 2, 34));
            } else {
              c.Candy(body, Lighter(base, 0.3f), base, Darker(base, 0.2f), 2, 2, 34);
            }
          },
          {17, 17, 17, 17}};
}
}  // namespace

void AddPanels(std::vector<SpriteJob>& jobs) {
  // The corner curve ends 6 + 34 = 40 pixels from the left, inside the 48 pixel border, so
  // stretching leaves it undistorted.
  jobs.push_back({"panel", 128, 128, [](Canvas& c) {
                    auto body = [](glm::vec2 p) { return RoundRect(p, {64, 62}, {58, 56}, 34); };
                    c.Shadow(body, {0, 4}, 5, 0.35f);
                    c.Fill(body, Hex(0x7B5BD6));
                    c.Fill(Offset(body, 6), VGradient(Hex(0xFFFDF6), Hex(0xFCEFD7), 8, 120));
                  },
                  {48, 48, 48, 48}});
  jobs.push_back({"panel_inner", 64, 64, [](Canvas& c) {
                    auto body = [](glm::vec2 p) { return RoundRect(p, {32, 32}, {30, 30}, 18); };
                    c.Fill(body, Hex(0xE9D9BE));
                    // The inset face starts at y 5, so the darker tone is a thin band from there
                    // to y 8. It lies within the 24 pixel border and keeps its height when
                    // stretched.
                    c.Fill(Offset(body, 3), [](glm::vec2 p) { return p.y < 8 ? Hex(0xEFE2CB) : Hex(0xF7EEDC); });
                  },
                  {24, 24, 24, 24}});
  jobs.push_back({"header", 128, 80, [](Canvas& c) {
                    auto body = [](glm::vec2 p) { return RoundRect(p, {64, 38}, {60, 32}, 26); };
                    c.Shadow(body, {0, 4}, 4, 0.3f);
                    c.Candy(body, Hex(0x9A7BF0), Hex(0x6D4CCF), Hex(0x4E32A8), 4, 6, 70);
                  },
                  {40, 36, 40, 36}});
  jobs.push_back(Button("button_green", 0x4CC35A));
  jobs.push_back(Button("button_blue", 0x3EA6F2));
  jobs.push_back(Button("button_yellow", 0xFFC233));
  jobs.push_back(Button("button_red", 0xF2545B));
  jobs.push_back(Button("button_purple", 0x8B63E6));
  jobs.push_back(Button("button_grey", 0xA7A9B4));
  jobs.push_back(Pill("bar_bg", 0x4A3C78, true));
  jobs.push_back(Pill("bar_fill_green", 0x5BD466, false));
  jobs.push_back(Pill("bar_fill_yellow", 0xFFC933, false));
  jobs.push_back(Pill("bar_fill_blue", 0x47B4FF, false));
  jobs.push_back({"toast_bg", 64, 64, [](Canvas& c) {
                    c.Fill([](glm::vec2 p) { return RoundRect(p, {32, 32}, {31, 31}, 24); }, Hex(0x1E1A33, 0.85f));
                  },
                  {26, 26, 26, 26}});
  jobs.push_back({"input_bg", 64, 64, [](Canvas& c) {
                    auto body = [](glm::vec2 p) { return RoundRect(p, {32, 32}, {30, 30}, 16); };
                    c.Fill(body, Hex(0xC9B99B));
                    c.Fill(Offset(body, 3), Hex(0xFFFFFF));
                  },
                  {20, 20, 20, 20}});
  jobs.push_back({"round", 64, 64, [](Canvas& c) {
                    c.Fill([](glm::vec2 p) { return RoundRect(p, {32, 32}, {31, 31}, 22); }, Hex(0xFFFFFF));
                  },
                  {26, 26, 26, 26}});
  // A constant negative distance counts as inside everywhere, so the whole square is filled. The
  // border stays zero, so main writes no manifest entry.
  jobs.push_back({"white", 8, 8, [](Canvas& c) { c.Fill([](glm::vec2) { return -10.0f; }, Hex(0xFFFFFF)); }});
  jobs.push_back({"badge", 64, 64, [](Canvas& c) {
                    auto b = [](glm::vec2 p) { return Circle(p, {32, 32}, 28); };
                    // A negative offset grows the radius from 28 to 31. Drawn first, it remains as
                    // a white ring around the red disc.
                    c.Fill(Offset(b, -3), Hex(0xFFFFFF));
                    c.Candy(b, Hex(0xFF7A7A), Hex(0xE53935), Hex(0xB71C1C), 3, 4, 60);
                  },
                  {28, 28, 28, 28}});
}

}  // namespace spritegen
