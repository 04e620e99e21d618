#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace spritegen {

struct SpriteJob {
  std::string name;  // path below Sprite/, without ".png"
  int width, height;
  std::function<void(Canvas&)> draw;
  glm::vec4 border{0};  // left, bottom, right, top (9-slice), in pixels
};

std::vector<SpriteJob> AllSprites();
void AddPanels(std::vector<SpriteJob>& jobs);
void AddIcons(std::vector<SpriteJob>& jobs);
void AddFlagsAndTeams(std::vector<SpriteJob>& jobs);
void AddRanking(std::vector<SpriteJob>& jobs);

}  // namespace spritegen
