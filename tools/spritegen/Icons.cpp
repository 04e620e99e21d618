// Icons: boosters, currencies, rewards and the small symbols of the dialogs.
#include <algorithm>
#include <cmath>

#include "Icons.h"

namespace spritegen {

namespace {
constexpr float S = 128;  // icon size
// Centre of a 128 px sprite. Sprites of another size set their own centre.
const glm::vec2 C{64, 64};

// Paints a coin that scales with r: the tinted disc takes 0.68 of the radius and the star 0.45, so
// r = 54 gives about 36.7 and 24.3 px. The shadow goes first because each fill covers the ones
// before it.
void Coin(Canvas& c, glm::vec2 at, float r) {
  auto outer = [at, r](glm::vec2 p) { return Circle(p, at, r); };
  c.Shadow(outer, {0, 3}, 4, 0.3f);
  c.Candy(outer, Hex(0xFFE36E), Hex(0xF5A623), Hex(0xC77800), 3, at.y - r, at.y + r);
  auto inner = [at, r](glm::vec2 p) { return Circle(p, at, r * 0.68f); };
  c.Fill(inner, Hex(0xE89A10, 0.55f));
  auto star = StarPoints(at, r * 0.45f, r * 0.2f, 5);
  c.Fill([star](glm::vec2 p) { return Polygon(p, star); }, Hex(0xFFF3B0));
}

void Star(Canvas& c, glm::vec2 at, float r) {
  auto pts = StarPoints(at, r, r * 0.5f, 5);
  // The 4 px taken off the distance rounds the points and makes the star larger than r. With r =
  // 58 at y = 66 the top point reaches 66 - 58 - 4 = 4, so leave that margin when placing it.
  auto s = [pts](glm::vec2 p) { return Polygon(p, pts) - 4; };
  c.Shadow(s, {0, 4}, 4, 0.3f);
  c.Candy(s, Hex(0xFFE66B), Hex(0xFFB300), Hex(0xD08000), 4, at.y - r, at.y + r);
}

void Heart(Canvas& c, glm::vec2 at, float r, unsigned top, unsigned bottom, unsigned rim) {
  // r is the scale of the curve, not its exact half size: with r = 54 the heart is about 49 px
  // wide on each side of its centre.
  auto pts = HeartPoints(at, r);
  auto h = [pts](glm::vec2 p) { return Polygon(p, pts); };
  c.Shadow(h, {0, 4}, 4, 0.3f);
  c.Candy(h, Hex(top), Hex(bottom), Hex(rim), 4, at.y - r, at.y + r);
}

// A round badge background with a symbol drawn by fn in white.
SpriteJob RoundSymbol(const std::string& name, unsigned color, std::function<void(Canvas&)> fn) {
  // The badge is painted when the job runs, then fn draws over it, so fn must hold a callable.
  // Both colour and fn are captured by value because the job outlives this call. The disc spans 64
  // - 56 = 8 to 64 + 56 = 120, the gradient range given to Candy; change the radius and the range
  // together.
  return {name, 128, 128, [color, fn](Canvas& c) {
            auto b = [](glm::vec2 p) { return Circle(p, C, 56); };
            c.Shadow(b, {0, 4}, 5, 0.35f);
            glm::vec4 base = Hex(color);
            c.Candy(b, Lighter(base, 0.25f), base, Darker(base, 0.3f), 5, 8, 120);
            fn(c);
          }};
}

// Two strokes share the corner at (56, 84), and their round ends form the joint. They are merged
// with min and filled once, so a half-transparent colour would not darken where they overlap. w is
// half the stroke's width.
void Tick(Canvas& c, glm::vec4 col, float w) {
  c.Fill([w](glm::vec2 p) {
    return std::min(Segment(p, {38, 66}, {56, 84}, w), Segment(p, {56, 84}, {92, 44}, w));
  }, col);
}
}  // namespace

// Appends the jobs without painting anything; the pixels come when a job's painter is called.
// Coordinates are pixels from the top left with y down. Inside a painter, the last two numbers
// before Candy's optional gloss flag are the top and bottom of the shape, so moving or resizing a
// shape means updating them too.
void AddIcons(std::vector<SpriteJob>& j) {
  j.push_back(RoundSymbol("check", 0x4CC35A, [](Canvas& c) { Tick(c, Hex(0xFFFFFF), 9); }));
  j.push_back(RoundSymbol("add", 0x4CC35A, [](Canvas& c) {
    // Each bar runs 28 px either way from the centre and its round end adds 10, so the plus spans
    // 26 to 102 in both directions.
    c.Fill([](glm::vec2 p) { return std::min(Segment(p, {64, 36}, {64, 92}, 10), Segment(p, {36, 64}, {92, 64}, 10)); },
           Hex(0xFFFFFF));
  }));
  j.push_back(RoundSymbol("close", 0xF2545B, [](Canvas& c) {
    c.Fill([](glm::vec2 p) { return std::min(Segment(p, {44, 44}, {84, 84}, 9), Segment(p, {84, 44}, {44, 84}, 9)); },
           Hex(0xFFFFFF));
  }));
  j.push_back({"Tips", 128, 128, [](Canvas& c) {
                 // A light bulb: the tip booster.
                 auto bulb = [](glm::vec2 p) { return Circle(p, {64, 54}, 38); };
                 auto neck = [](glm::vec2 p) { return RoundRect(p, {64, 92}, {20, 16}, 6); };
                 c.Shadow(Union(bulb, neck), {0, 4}, 4, 0.3f);
                 // The neck is painted before the bulb: it starts at y = 76 while the bulb reaches
                 // 92, so the glass covers the join.
                 c.Candy(neck, Hex(0xCFD8DC), Hex(0x90A4AE), Hex(0x607D8B), 3, 76, 108);
                 c.Fill([](glm::vec2 p) { return Segment(p, {48, 98}, {80, 98}, 2); }, Hex(0x607D8B));
                 c.Candy(bulb, Hex(0xFFF59D), Hex(0xFFCA28), Hex(0xF57F17), 4, 16, 92);
                 // This stroke and the next meet at (64, 72) and form the V of the filament.
                 c.Fill([](glm::vec2 p) { return Segment(p, {54, 60}, {64, 72}, 3); }, Hex(0xF57F17));
                 c.Fill([](glm::vec2 p) { return Segment(p, {74, 60}, {64, 72}, 3); }, Hex(0xF57F17));
               }});
  j.push_back({"Ice", 128, 128, [](Canvas& c) {
                 auto cube = [](glm::vec2 p) { return RoundRect(p, C, {44, 44}, 16); };
                 c.Shadow(cube, {0, 4}, 4, 0.3f);
                 c.Candy(cube, Hex(0xE1F5FE), Hex(0x4FC3F7), Hex(0x0288D1), 4, 20, 108);
                 // A snowflake on the cube.
                 for (int k = 0; k < 3; ++k) {
                   // Steps of 60 degrees: each stroke runs through the centre, so three of them
                   // make six arms. For k = 1, d is about (14, 24).
                   float a = k * 1.0471976f;
                   glm::vec2 d(std::cos(a) * 28, std::sin(a) * 28);
                   c.Fill([d](glm::vec2 p) { return Segment(p, C - d, C + d, 4); }, Hex(0xFFFFFF));
                 }
                 // A disc of radius 7 over strokes of half width 4 thickens the hub.
                 c.Fill([](glm::vec2 p) { return Circle(p, C, 7); }, Hex(0xFFFFFF));
               }});
  j.push_back({"Magnet", 128, 128, [](Canvas& c) {
                 auto ring = [](glm::vec2 p) {
                   // The absolute value turns the circle into a band 13 px either side of radius
                   // 30, so from 17 to 43. At y = 60 its left end spans x = 21 to 47, the same as
                   // the left leg, and the right end matches in the same way. Changing the radius
                   // or thickness means moving the legs.
                   float d = std::fabs(Circle(p, {64, 60}, 30)) - 13;
                   return std::max(d, p.y - 60);  // the upper half of a ring
                 };
                 auto legs = [](glm::vec2 p) {
                   return std::min(RoundRect(p, {34, 78}, {13, 18}, 2), RoundRect(p, {94, 78}, {13, 18}, 2));
                 };
                 // One union gives one rim around the whole outline. Painted separately, ring and
                 // legs would each get a rim across the join at y = 60.
                 auto body = Union(ring, legs);
                 c.Shadow(body, {0, 4}, 4, 0.3f);
                 c.Candy(body, Hex(0xFF6B6B), Hex(0xE53935), Hex(0xB71C1C), 4, 17, 96);
                 auto tips = [](glm::vec2 p) {
                   return std::min(RoundRect(p, {34, 100}, {13, 9}, 3), RoundRect(p, {94, 100}, {13, 9}, 3));
                 };
                 // The tips start at y = 91 and the legs end at 96, so painting the tips last
                 // hides the legs' lower rim.
                 c.Candy(tips, Hex(0xFFFFFF), Hex(0xB0BEC5), Hex(0x78909C), 3, 90, 110, false);
               }});
  j.push_back({"Timer", 128, 128, [](Canvas& c) {
                 auto face = [](glm::vec2 p) { return Circle(p, {64, 70}, 44); };
                 auto knob = [](glm::vec2 p) { return RoundRect(p, {64, 20}, {12, 8}, 4); };
                 c.Shadow(Union(face, knob), {0, 4}, 4, 0.3f);
                 // The knob ends at y = 28 and the face starts at 26. Painting the face second
                 // lets its rim run unbroken over the knob's foot.
                 c.Candy(knob, Hex(0xFFB74D), Hex(0xF57C00), Hex(0xBF5F00), 3, 12, 28);
                 c.Candy(face, Hex(0xFFB74D), Hex(0xF57C00), Hex(0xBF5F00), 5, 26, 114);
                 c.Fill([](glm::vec2 p) { return Circle(p, {64, 70}, 32); }, Hex(0xFFFDF6));
                 // Both hands start at the centre of the face, (64, 70), and must move with it.
                 c.Fill([](glm::vec2 p) { return Segment(p, {64, 70}, {64, 46}, 4); }, Hex(0x5D4037));
                 c.Fill([](glm::vec2 p) { return Segment(p, {64, 70}, {80, 78}, 4); }, Hex(0x5D4037));
               }});
  j.push_back({"Coins", 128, 128, [](Canvas& c) {
                 // Painted back to front: each coin drops its shadow on the ones before it, and
                 // the largest ends up on top.
                 Coin(c, {46, 78}, 30);
                 Coin(c, {82, 82}, 30);
                 Coin(c, {64, 50}, 34);
               }});
  // The tutorial's pointing hand: the index fingertip sits at the top centre of the sprite,
  // so a pivot at (0.5, 1) puts the tip on the point it shows.
  j.push_back({"hand", 128, 160, [](Canvas& c) {
    // The stroke starts at y = 18 and its round end adds 13, so the fingertip is at y = 5, at half
    // of the 128 px width. Moving it shifts the point the hand shows.
    auto finger = [](glm::vec2 p) { return Segment(p, {64, 18}, {64, 80}, 13); };
    auto knuckles = [](glm::vec2 p) {
      return std::min({Segment(p, {84, 72}, {84, 96}, 12), Segment(p, {102, 80}, {102, 104}, 11),
                       Segment(p, {40, 96}, {28, 80}, 12)});
    };
    auto palm = [](glm::vec2 p) { return RoundRect(p, {72, 116}, {36, 30}, 18); };
    // Fingers and palm become one shape before painting, so the dark rim follows the outer outline
    // and does not cross the hand where the parts overlap.
    Sdf hand = Union(Union(finger, knuckles), palm);
    c.Shadow(hand, {0, 4}, 5, 0.35f);
    c.Candy(hand, Hex(0xFFFFFF), Hex(0xFFE2C4), Hex(0x5B3A29), 5, 10, 150, false);
    // The cuff covers y = 142 to 158 and the palm ends at 146, so the cuff has to be painted after
    // the hand to hide its lower rim.
    c.Fill([](glm::vec2 p) { return RoundRect(p, {72, 150}, {30, 8}, 4); }, Hex(0x4A90E2));
  }});
  j.push_back({"coin", 128, 128, [](Canvas& c) { Coin(c, C, 54); }});
  j.push_back({"star", 128, 128, [](Canvas& c) { Star(c, {64, 66}, 58); }});
  j.push_back({"star_empty", 128, 128, [](Canvas& c) {
                 // The same centre, radii and 4 px growth as the filled star (29 is half of 58),
                 // so both sprites have the same outline and can be swapped without a jump. The
                 // lighter fill below is inset by 2 instead, which leaves a 6 px border.
                 auto pts = StarPoints({64, 66}, 58, 29, 5);
                 c.Fill([pts](glm::vec2 p) { return Polygon(p, pts) - 4; }, Hex(0x8D7FB8));
                 c.Fill([pts](glm::vec2 p) { return Polygon(p, pts) + 2; }, Hex(0xC9BFE6));
               }});
  j.push_back({"life", 128, 128, [](Canvas& c) { Heart(c, {64, 64}, 54, 0xFF8A8A, 0xE53935, 0xB71C1C); }});
  // Only the colours differ from the full heart, so the two outlines coincide.
  j.push_back({"life_empty", 128, 128, [](Canvas& c) { Heart(c, {64, 64}, 54, 0xD7CCE8, 0xA99BC8, 0x7E6FA5); }});
  j.push_back({"chest", 128, 128, [](Canvas& c) {
                 auto lid = [](glm::vec2 p) { return RoundRect(p, {64, 44}, {50, 22}, 16); };
                 auto box = [](glm::vec2 p) { return RoundRect(p, {64, 82}, {50, 30}, 8); };
                 c.Shadow(Union(lid, box), {0, 4}, 4, 0.35f);
                 // The box starts at y = 52 and the lid ends at 66. The lid is painted second and
                 // covers the box's upper rim, and the gold band over y = 66 to 74 then sits right
                 // below the lid.
                 c.Candy(box, Hex(0xB9773F), Hex(0x8D5524), Hex(0x5D3715), 4, 52, 112);
                 c.Candy(lid, Hex(0xD08A4A), Hex(0xA0622F), Hex(0x5D3715), 4, 22, 66);
                 c.Fill([](glm::vec2 p) { return RoundRect(p, {64, 70}, {52, 4}, 2); }, Hex(0xFFC233));
                 c.Fill([](glm::vec2 p) { return RoundRect(p, {64, 72}, {10, 14}, 4); }, Hex(0xFFC233));
                 c.Fill([](glm::vec2 p) { return Circle(p, {64, 74}, 4); }, Hex(0x5D3715));
               }});
  j.push_back({"piggy", 128, 128, [](Canvas& c) {
                 auto body = [](glm::vec2 p) { return Circle(p, {62, 70}, 44); };
                 auto ear = [](glm::vec2 p) {
                   std::vector<glm::vec2> t{{40, 20}, {30, 48}, {58, 34}};
                   std::vector<glm::vec2> u{{82, 20}, {66, 34}, {92, 46}};
                   // min joins the two triangles, and the 3 px growth rounds their corners.
                   return std::min(Polygon(p, t), Polygon(p, u)) - 3;
                 };
                 auto legs = [](glm::vec2 p) {
                   return std::min(RoundRect(p, {40, 110}, {9, 8}, 4), RoundRect(p, {84, 110}, {9, 8}, 4));
                 };
                 c.Shadow(Union(body, legs), {0, 4}, 4, 0.3f);
                 // Body, ears and legs share one union and so one rim. The snout is painted later
                 // with a rim of its own, which makes it stand out from the body.
                 c.Candy(Union(Union(body, ear), legs), Hex(0xFFC1D9), Hex(0xF48FB1), Hex(0xC2185B), 4, 16, 118);
                 auto snout = [](glm::vec2 p) { return RoundRect(p, {102, 76}, {14, 12}, 10); };
                 c.Candy(snout, Hex(0xFFD6E6), Hex(0xF8A5C2), Hex(0xC2185B), 3, 64, 88, false);
                 c.Fill([](glm::vec2 p) { return std::min(Circle(p, {97, 76}, 3), Circle(p, {107, 76}, 3)); }, Hex(0xAD1457));
                 c.Fill([](glm::vec2 p) { return Circle(p, {74, 58}, 5); }, Hex(0x3E2723));
                 c.Fill([](glm::vec2 p) { return RoundRect(p, {58, 34}, {14, 3}, 2); }, Hex(0xAD1457));
               }});
  j.push_back({"lock", 128, 128, [](Canvas& c) {
                 auto shackle = [](glm::vec2 p) {
                   // A band from radius 16 to 32, cut off below y = 62. Its ends cover x = 32 to
                   // 48 and 80 to 96, which is where the two bars carry it on downwards.
                   float d = std::fabs(Circle(p, {64, 50}, 24)) - 8;
                   return std::max(d, p.y - 62);
                 };
                 auto bars = [](glm::vec2 p) {
                   return std::min(RoundRect(p, {40, 60}, {8, 10}, 2), RoundRect(p, {88, 60}, {8, 10}, 2));
                 };
                 auto body = [](glm::vec2 p) { return RoundRect(p, {64, 86}, {40, 30}, 10); };
                 c.Shadow(body, {0, 4}, 4, 0.3f);
                 c.Candy(Union(shackle, bars), Hex(0xECEFF1), Hex(0xB0BEC5), Hex(0x607D8B), 3, 18, 70, false);
                 // The body starts at y = 56 and is painted after the shackle, so it hides the
                 // bars' lower ends, which reach 70.
                 c.Candy(body, Hex(0xFFD54F), Hex(0xFFA000), Hex(0xC67100), 4, 56, 116);
                 c.Fill([](glm::vec2 p) { return std::min(Circle(p, {64, 82}, 7), Segment(p, {64, 84}, {64, 98}, 3)); },
                        Hex(0x6D4C00));
               }});
  j.push_back({"gear", 128, 128, [](Canvas& c) {
                 auto g = [](glm::vec2 p) {
                   glm::vec2 d = p - C;
                   float a = std::atan2(d.y, d.x);
                   // cos(8a) peaks eight times a turn, one peak per tooth, and tanh flattens peaks
                   // and valleys while making the flanks steep. The radius goes from about 40
                   // between teeth to about 50 on them: a = 0 gives 50 and a = 22.5 degrees gives
                   // 40.
                   float teeth = 0.5f + 0.5f * std::tanh(4 * std::cos(a * 8));
                   float r = 40 + 10 * teeth;
                   // The second term is positive within 18 px of the centre, which cuts the axle
                   // hole.
                   return std::max(glm::length(d) - r, 18 - glm::length(d));
                 };
                 c.Shadow(g, {0, 4}, 4, 0.3f);
                 c.Candy(g, Hex(0xE0E6F0), Hex(0x9AA6BC), Hex(0x5C6780), 4, 14, 114);
               }});
  j.push_back(RoundSymbol("play", 0x4CC35A, [](Canvas& c) {
    // The triangle lies right of the middle on purpose of balance: its corners average x = (50 +
    // 50 + 94) / 3, about 64.7, close to the badge's centre.
    std::vector<glm::vec2> t{{50, 38}, {50, 90}, {94, 64}};
    c.Fill([t](glm::vec2 p) { return Polygon(p, t) - 4; }, Hex(0xFFFFFF));
  }));
  j.push_back(RoundSymbol("ad", 0x8B63E6, [](Canvas& c) {
    c.Fill([](glm::vec2 p) { return RoundRect(p, {56, 64}, {24, 18}, 6); }, Hex(0xFFFFFF));
    // The lens starts at x = 80, exactly where the camera body ends (56 + 24).
    std::vector<glm::vec2> t{{80, 64}, {96, 50}, {96, 78}};
    c.Fill([t](glm::vec2 p) { return Polygon(p, t); }, Hex(0xFFFFFF));
  }));
  j.push_back(RoundSymbol("home", 0x3EA6F2, [](Canvas& c) {
    std::vector<glm::vec2> roof{{64, 30}, {98, 62}, {30, 62}};
    // The walls start at y = 58, above the roof's base at 62, so the union leaves no gap between
    // them.
    c.Fill([roof](glm::vec2 p) { return std::min(Polygon(p, roof) - 3, RoundRect(p, {64, 76}, {24, 18}, 3)); },
           Hex(0xFFFFFF));
    // The door uses the badge's own colour to look cut out of the wall, so it has to change along
    // with the colour passed to RoundSymbol.
    c.Fill([](glm::vec2 p) { return RoundRect(p, {64, 84}, {7, 10}, 2); }, Hex(0x3EA6F2));
  }));
  j.push_back(RoundSymbol("shop", 0xFFA726, [](Canvas& c) {
    c.Fill([](glm::vec2 p) { return RoundRect(p, {64, 74}, {28, 24}, 6); }, Hex(0xFFFFFF));
    // The handle is a ring from radius 10 to 18 kept only above y = 52. The bag starts at 50, so
    // the two overlap by 2 px.
    c.Fill([](glm::vec2 p) { return std::max(std::fabs(Circle(p, {64, 50}, 14)) - 4, p.y - 52); }, Hex(0xFFFFFF));
  }));
  j.push_back(RoundSymbol("team", 0x26A69A, [](Canvas& c) {
    c.Fill([](glm::vec2 p) {
      return std::min({Circle(p, {48, 50}, 12), Circle(p, {80, 50}, 12), RoundRect(p, {48, 82}, {18, 14}, 12),
                       RoundRect(p, {80, 82}, {18, 14}, 12)});
    }, Hex(0xFFFFFF));
  }));
  j.push_back({"trophy", 128, 128, [](Canvas& c) {
                 auto cupBody = [](glm::vec2 p) {
                   // 40 - p.y is positive above y = 40, so only the lower half of the disc is
                   // kept, under the cup's rectangular lip.
                   return std::min(RoundRect(p, {64, 34}, {32, 14}, 4), std::max(Circle(p, {64, 40}, 32), 40 - p.y));
                 };
                 auto handles = [](glm::vec2 p) {
                   return std::min(std::fabs(Circle(p, {30, 40}, 12)) - 4, std::fabs(Circle(p, {98, 40}, 12)) - 4);
                 };
                 // The stem runs from y = 72, where the cup's disc ends, to 92, where the foot
                 // begins.
                 auto stem = [](glm::vec2 p) { return std::min(RoundRect(p, {64, 82}, {7, 10}, 2), RoundRect(p, {64, 100}, {26, 8}, 4)); };
                 auto all = Union(Union(cupBody, handles), stem);
                 c.Shadow(all, {0, 4}, 4, 0.3f);
                 c.Candy(all, Hex(0xFFE66B), Hex(0xFFB300), Hex(0xC67100), 4, 22, 112);
                 auto st = StarPoints({64, 44}, 13, 6, 5);
                 c.Fill([st](glm::vec2 p) { return Polygon(p, st); }, Hex(0xFFF8D0));
               }});
  j.push_back(RoundSymbol("leaderboard", 0x5C6BC0, [](Canvas& c) {
    c.Fill([](glm::vec2 p) {
      // The three bars stand on a common line: 80 + 14, 70 + 24 and 86 + 8 all give 94. To change
      // a bar's height, move its centre by the same amount as its half height.
      return std::min({RoundRect(p, {42, 80}, {10, 14}, 2), RoundRect(p, {64, 70}, {10, 24}, 2), RoundRect(p, {86, 86}, {10, 8}, 2)});
    }, Hex(0xFFFFFF));
  }));
  // Shared by the two sound badges. Each captures a copy, because their painters outlive this
  // function's locals.
  auto speaker = [](Canvas& c) {
    std::vector<glm::vec2> cone{{36, 54}, {50, 54}, {68, 38}, {68, 90}, {50, 74}, {36, 74}};
    c.Fill([cone](glm::vec2 p) { return Polygon(p, cone) - 2; }, Hex(0xFFFFFF));
  };
  j.push_back(RoundSymbol("sound_on", 0x3EA6F2, [speaker](Canvas& c) {
    speaker(c);
    // The ring is kept only right of x = 74, which leaves a single arc in front of the cone.
    c.Fill([](glm::vec2 p) { return std::max(std::fabs(Circle(p, {66, 64}, 22)) - 3, 74 - p.x); }, Hex(0xFFFFFF));
  }));
  j.push_back(RoundSymbol("sound_off", 0xA7A9B4, [speaker](Canvas& c) {
    speaker(c);
    c.Fill([](glm::vec2 p) { return std::min(Segment(p, {78, 52}, {98, 76}, 4), Segment(p, {98, 52}, {78, 76}, 4)); },
           Hex(0xFFFFFF));
  }));
  auto note = [](Canvas& c) {
    c.Fill([](glm::vec2 p) {
      return std::min({Circle(p, {50, 86}, 11), Circle(p, {84, 78}, 11), Segment(p, {59, 86}, {59, 40}, 4),
                       Segment(p, {93, 78}, {93, 32}, 4), Segment(p, {59, 42}, {93, 34}, 5)});
    }, Hex(0xFFFFFF));
  };
  // note already has a painter's signature, so it is passed as the symbol itself; the muted badge
  // wraps it to add a slash.
  j.push_back(RoundSymbol("music_on", 0xAB47BC, note));
  j.push_back(RoundSymbol("music_off", 0xA7A9B4, [note](Canvas& c) {
    note(c);
    c.Fill([](glm::vec2 p) { return Segment(p, {36, 36}, {94, 94}, 5); }, Hex(0xFFFFFF));
  }));
  j.push_back(RoundSymbol("vibrate_on", 0x26A69A, [](Canvas& c) {
    // Taking the absolute distance to the rectangle and subtracting 4 gives an 8 px line centred
    // on its edge, so the phone is hollow.
    c.Fill([](glm::vec2 p) { return std::fabs(RoundRect(p, C, {16, 28}, 6)) - 4; }, Hex(0xFFFFFF));
    c.Fill([](glm::vec2 p) { return std::min(Segment(p, {34, 50}, {34, 78}, 3), Segment(p, {94, 50}, {94, 78}, 3)); },
           Hex(0xFFFFFF));
  }));
  j.push_back(RoundSymbol("vibrate_off", 0xA7A9B4, [](Canvas& c) {
    c.Fill([](glm::vec2 p) { return std::fabs(RoundRect(p, C, {16, 28}, 6)) - 4; }, Hex(0xFFFFFF));
    c.Fill([](glm::vec2 p) { return Segment(p, {36, 36}, {92, 92}, 5); }, Hex(0xFFFFFF));
  }));
  j.push_back({"spinner", 128, 128, [](Canvas& c) {
                 // A ring with a gap whose segments fade: rotating it reads as loading.
                 c.Fill([](glm::vec2 p) {
                   glm::vec2 d = p - C;
                   float a = std::atan2(d.y, d.x);
                   float ring = std::fabs(glm::length(d) - 42) - 9;
                   // atan2 ends at about 3.14, so angles over 2.4 leave a gap of roughly 42
                   // degrees. The value 99 lies far outside Fill's ramp and paints nothing.
                   return a > 2.4f ? 99.0f : ring;
                 }, [](glm::vec2 p) {
                   glm::vec2 d = p - C;
                   // 5.54 is 2.4 + 3.14, the length of the drawn arc, so a runs from 0 to 1 along
                   // it. The floor of 0.15 keeps the faint end visible. Changing the gap means
                   // changing this divisor as well.
                   float a = (std::atan2(d.y, d.x) + 3.14159f) / 5.54f;
                   return glm::vec4(1, 1, 1, std::clamp(a, 0.15f, 1.0f));
                 });
               }});
  j.push_back({"arrow_left", 96, 96, [](Canvas& c) {
                 std::vector<glm::vec2> t{{24, 48}, {62, 16}, {62, 80}};
                 auto a = [t](glm::vec2 p) { return Polygon(p, t) - 6; };
                 c.Shadow(a, {0, 3}, 3, 0.3f);
                 c.Candy(a, Hex(0xFFFFFF), Hex(0xDDE3F0), Hex(0x7B5BD6), 4, 10, 86, false);
               }});
  j.push_back({"arrow_right", 96, 96, [](Canvas& c) {
                 // The left arrow mirrored in the 96 px width: x becomes 96 - x, so 24 turns into
                 // 72 and 62 into 34. Keep the two in step.
                 std::vector<glm::vec2> t{{72, 48}, {34, 80}, {34, 16}};
                 auto a = [t](glm::vec2 p) { return Polygon(p, t) - 6; };
                 c.Shadow(a, {0, 3}, 3, 0.3f);
                 c.Candy(a, Hex(0xFFFFFF), Hex(0xDDE3F0), Hex(0x7B5BD6), 4, 10, 86, false);
               }});
  j.push_back({"infinity", 128, 128, [](Canvas& c) {
                 auto inf = [](glm::vec2 p) {
                   // Two rings of radius 20, each 8 px thick to either side. Their centres are 44
                   // px apart and they reach 28 px each, so they overlap by 12 px in the middle
                   // and read as one figure.
                   return std::min(std::fabs(Circle(p, {42, 64}, 20)), std::fabs(Circle(p, {86, 64}, 20))) - 8;
                 };
                 c.Shadow(inf, {0, 3}, 3, 0.3f);
                 c.Candy(inf, Hex(0xFF8A8A), Hex(0xE53935), Hex(0xB71C1C), 3, 36, 92, false);
               }});
  j.push_back({"gift", 128, 128, [](Canvas& c) {
                 auto box = [](glm::vec2 p) { return RoundRect(p, {64, 80}, {42, 32}, 8); };
                 auto lid = [](glm::vec2 p) { return RoundRect(p, {64, 46}, {48, 12}, 6); };
                 c.Shadow(Union(box, lid), {0, 4}, 4, 0.3f);
                 c.Candy(box, Hex(0x9A7BF0), Hex(0x6D4CCF), Hex(0x4E32A8), 4, 48, 112);
                 // The lid overlaps the box between y = 48 and 58 and is painted second, so its
                 // rim stays whole.
                 c.Candy(lid, Hex(0xB39DFF), Hex(0x8B63E6), Hex(0x4E32A8), 4, 34, 58);
                 c.Fill([](glm::vec2 p) { return RoundRect(p, {64, 78}, {8, 46}, 2); }, Hex(0xFFC233));
                 c.Fill([](glm::vec2 p) {
                   // The loops' centres lie 14 px left and right of x = 64, and their outer radius
                   // is 10 + 4, so they just touch in the middle.
                   return std::min(std::fabs(Circle(p, {50, 26}, 10)) - 4, std::fabs(Circle(p, {78, 26}, 10)) - 4);
                 }, Hex(0xFFC233));
               }});
  j.push_back(RoundSymbol("noads", 0xF2545B, [](Canvas& c) {
    c.Fill([](glm::vec2 p) { return std::fabs(Circle(p, C, 30)) - 6; }, Hex(0xFFFFFF));
    // The slash's round ends reach about 34 px from the centre, short of the ring's outer edge at
    // 36, so they merge with the ring without sticking out.
    c.Fill([](glm::vec2 p) { return Segment(p, {44, 44}, {84, 84}, 6); }, Hex(0xFFFFFF));
  }));
  j.push_back(RoundSymbol("info", 0x3EA6F2, [](Canvas& c) {
    // The dot ends at y = 48 and the stem starts at 56, which leaves an 8 px gap.
    c.Fill([](glm::vec2 p) { return std::min(Circle(p, {64, 40}, 8), RoundRect(p, {64, 76}, {7, 20}, 3)); }, Hex(0xFFFFFF));
  }));
  // The settlement's multiplier track: seven zones of 100 px (x2 x3 x4 x5 x4 x3 x2).
  j.push_back({"rate_meter", 700, 80, [](Canvas& c) {
                 // The colours mirror around the single middle zone, index 3.
                 const unsigned zone[7] = {0x8B63E6, 0x3EA6F2, 0x4CC35A, 0xFFC233, 0x4CC35A, 0x3EA6F2, 0x8B63E6};
                 for (int k = 0; k < 7; ++k) {
                   // Zone 3 spans x = 300 to 400. The half width of 50 fills the whole step, so
                   // neighbouring zones touch without a gap.
                   float x0 = 100.0f * k, x1 = x0 + 100.0f;
                   glm::vec4 base = Hex(zone[k]);
                   c.Candy([x0, x1](glm::vec2 p) { return RoundRect(p, {(x0 + x1) / 2, 40}, {50, 34}, 6); },
                           Lighter(base, 0.2f), base, Darker(base, 0.3f), 3, 6, 74);
                 }
               }});
  j.push_back({"needle", 56, 150, [](Canvas& c) {
                 std::vector<glm::vec2> tri = {{28, 146}, {8, 40}, {48, 40}};
                 // A round head joined to a long triangle whose tip is at y = 146. Both are
                 // centred on x = 28, half the sprite's width.
                 auto s = [tri](glm::vec2 p) { return std::min(Polygon(p, tri), Circle(p, {28, 28}, 22)); };
                 c.Shadow(s, {0, 3}, 4, 0.35f);
                 c.Candy(s, Hex(0xFF7A59), Hex(0xE53935), Hex(0x8E1B1B), 3, 4, 146);
                 c.Fill([](glm::vec2 p) { return Circle(p, {28, 28}, 8); }, Hex(0xFFFFFF));
               }});
  // The chest's glow behind its rewards: soft rays around a bright core.
  j.push_back({"glow", 256, 256, [](Canvas& c) {
                 const glm::vec2 m{128, 128};
                 c.Fill([m](glm::vec2 p) {
                   glm::vec2 d = p - m;
                   float a = std::atan2(d.y, d.x);
                   // |sin(6a)| peaks twelve times a turn, giving twelve rays, and squaring it
                   // narrows them. Their length runs from 70 to 122 px. The ramp of 18 adds 9
                   // more, but the rays nearest the axes are 15 degrees off them, so they still
                   // fit in the 128 px half width.
                   float ray = std::fabs(std::sin(a * 6.0f));
                   return glm::length(d) - (70.0f + 52.0f * ray * ray);
                 }, Hex(0xFFE36E, 0.45f), 18.0f);
                 // A ramp of 30 on radius 60 keeps the core at full strength up to 45 px and lets
                 // it fade out by 75.
                 c.Fill([m](glm::vec2 p) { return Circle(p, m, 60); }, Hex(0xFFF6C8, 0.8f), 30.0f);
               }});
  // The prize wheel: twelve segments of 30 degrees in turn, the first centred on the top.
  j.push_back({"wheel", 512, 512, [](Canvas& c) {
                 const glm::vec2 m{256, 256};
                 const unsigned seg[4] = {0xFFC233, 0x3EA6F2, 0xF2545B, 0x4CC35A};
                 c.Shadow([m](glm::vec2 p) { return Circle(p, m, 248); }, {0, 6}, 6, 0.35f);
                 c.Fill([m](glm::vec2 p) { return Circle(p, m, 250); }, Hex(0x6D4CCF));
                 for (int k = 0; k < 12; ++k) {
                   // Twelve is a multiple of four, so the colours come round three times and the
                   // last segment still differs from the first.
                   glm::vec4 col = Hex(seg[k % 4]);
                   c.Fill([m, k](glm::vec2 p) {
                     glm::vec2 d = p - m;
                     // Angle from the top, clockwise on screen (image y points down).
                     float a = std::atan2(d.x, -d.y) * 57.29578f;
                     // The 15 centres segment k on k * 30 degrees, and 720 keeps the sum positive,
                     // since fmod keeps the sign of its input. For k = 3 and a = 90 the sum is
                     // 735, so rel is 15, the middle of the segment.
                     float rel = std::fmod(a - k * 30.0f + 15.0f + 720.0f, 360.0f);
                     float inside = rel <= 30.0f ? 0.0f : 1.0f;
                     // The angle only switches between -1, fully inside, and 3, fully outside, so
                     // the straight sides get no smooth edge. The white dividers painted
                     // afterwards cover them.
                     return std::max(glm::length(d) - 226.0f, inside * 4.0f - 1.0f);
                   }, Lighter(col, 0.1f), 1.0f);
                 }
                 for (int k = 0; k < 12; ++k) {
                   // The dividers lie halfway between segment centres, at 15, 45, 75 degrees and
                   // so on. This has to match the 15 degree shift used for the segments.
                   float a = (k * 30.0f + 15.0f) / 57.29578f;
                   glm::vec2 e = m + 226.0f * glm::vec2(std::sin(a), -std::cos(a));
                   c.Fill([m, e](glm::vec2 p) { return Segment(p, m, e, 2.5f); }, Hex(0xFFFFFF, 0.9f));
                   // 238 is midway between the segments' edge at 226 and the wheel's at 250, so
                   // each bulb sits in the middle of the rim.
                   glm::vec2 bulb = m + 238.0f * glm::vec2(std::sin(a), -std::cos(a));
                   c.Fill([bulb](glm::vec2 p) { return Circle(p, bulb, 6); }, Hex(0xFFF3B0));
                 }
                 // Painted last to cover the point where the twelve dividers meet.
                 c.Candy([m](glm::vec2 p) { return Circle(p, m, 46); }, Hex(0xFFE36E), Hex(0xF5A623), Hex(0xC77800), 4,
                         210, 302);
               }});
  // The wheel's pointer: a drop pointing down, its pivot at the top.
  j.push_back({"wheel_pointer", 96, 128, [](Canvas& c) {
                 std::vector<glm::vec2> tri = {{48, 124}, {16, 46}, {80, 46}};
                 // The tip is at y = 124, and the head spans 6 to 74. Both are centred on x = 48,
                 // half the width.
                 auto s = [tri](glm::vec2 p) { return std::min(Polygon(p, tri), Circle(p, {48, 40}, 34)); };
                 c.Shadow(s, {0, 4}, 4, 0.35f);
                 c.Candy(s, Hex(0xFF7A59), Hex(0xE53935), Hex(0x8E1B1B), 4, 4, 124);
                 c.Fill([](glm::vec2 p) { return Circle(p, {48, 40}, 12); }, Hex(0xFFFFFF));
               }});
  j.push_back({"tick_small", 64, 64, [](Canvas& c) {
                 // Two strokes sharing the corner at (27, 45), scaled for a 64 px sprite and drawn
                 // without a badge.
                 c.Fill([](glm::vec2 p) { return std::min(Segment(p, {16, 34}, {27, 45}, 6), Segment(p, {27, 45}, {48, 20}, 6)); },
                        Hex(0x4CC35A));
               }});
}

// Each call appends to the same list, so the jobs come out in the order of the calls. No sprite is
// painted here.
std::vector<SpriteJob> AllSprites() {
  std::vector<SpriteJob> jobs;
  AddPanels(jobs);
  AddIcons(jobs);
  AddFlagsAndTeams(jobs);
  AddRanking(jobs);
  return jobs;
}

}  // namespace spritegen
